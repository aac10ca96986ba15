#pragma once

#include <string>

namespace haulway::testing {

// The start of a shell command that runs the game binary. A cross build's binary runs
// under the emulator, which then comes first (HAULWAY_BINARY_LAUNCHER is empty otherwise).
inline std::string GameCommand() {
    const std::string launcher = HAULWAY_BINARY_LAUNCHER;
    const std::string binary = HAULWAY_BINARY;
    return launcher.empty() ? binary : launcher + " " + binary;
}

}  // namespace haulway::testing
