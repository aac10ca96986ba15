#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"

namespace haulway::testing {

// The programs the tests start (the game, the configuration server) run under the
// emulator on a cross build, which then comes first on their command line.
inline std::vector<std::string> LauncherWords() {
    std::istringstream words(BinaryLauncher());
    std::vector<std::string> out;
    for (std::string w; words >> w;)
        out.push_back(w);
    return out;
}

// The start of a shell command that runs the game binary.
inline std::string GameCommand() {
    std::string command;
    for (const auto& w : LauncherWords())
        command += w + " ";
    return command + GameBinary();
}

// A run's arguments with a fixed seed unless they name one: the traffic and the jobs draw
// from the random generator, and a test must see the same drive every time it runs.
inline std::string Seeded(const std::string& arguments) {
    if (arguments.find("--seed") != std::string::npos) return arguments;
    return "--seed 1 " + arguments;
}

}  // namespace haulway::testing
