/*
 * Each function returns a path or command fixed by a macro when this file is compiled, so a
 * changed value takes effect only after it is compiled again.
 */
#include "tests/support/BuildPaths.h"

namespace haulway::testing {

std::string GameBinary() {
    return HAULWAY_BINARY;
}

std::string ConfigServerBinary() {
    return HAULWAY_CONFIG_SERVER;
}

std::string SourceDir() {
    return HAULWAY_SOURCE_DIR;
}

std::string BinaryLauncher() {
    return HAULWAY_BINARY_LAUNCHER;
}

std::string MonoProgram() {
    return HAULWAY_MONO;
}

std::string SaveCheckProgram() {
    return HAULWAY_SAVECHECK_EXE;
}

std::string NativeGameBinary() {
    return HAULWAY_NATIVE_BINARY;
}

}  // namespace haulway::testing
