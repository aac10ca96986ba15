#pragma once

#include <string>

namespace haulway::testing {

// Where this build put the programs the tests start, and where its sources are. Only
// BuildPaths.cpp is compiled with these paths, so that no other test file's compile line
// names the checkout and a build in another clone reuses the compiler cache.

// The game binary.
std::string GameBinary();
// The local configuration server (tools/config-server).
std::string ConfigServerBinary();
// The source tree (assets, scripts, tools).
std::string SourceDir();
// The words put in front of a program of ours: the emulator on a cross build, else none.
std::string BinaryLauncher();
// Mono and the save file's independent checker; empty where they were not found.
std::string MonoProgram();
std::string SaveCheckProgram();
// The native build's game, which a cross build compares itself with.
std::string NativeGameBinary();

}  // namespace haulway::testing
