#pragma once

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Launcher.h"
#include "tests/support/TempFolder.h"

namespace haulway::testing {

// One run of the real game binary with an automation script.
struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> replies;  // one per line of standard output
    std::string stderrText;

    // Replies that carry `key`.
    std::vector<nlohmann::json> with(const std::string& key) const {
        std::vector<nlohmann::json> out;
        for (auto& r : replies)
            if (r.is_object() && r.contains(key)) out.push_back(r);
        return out;
    }
};

// `game` is the start of the command that runs the binary: this build's by default.
inline GameRun RunGame(const std::string& script, const std::string& arguments,
                       const TempFolder& work, const std::string& game = GameCommand()) {
    auto scriptFile = work / "script.txt";
    auto errFile = work / "stderr.txt";
    std::ofstream(scriptFile) << script;
    std::string command = game + " --headless --script " + scriptFile.string() + " " +
                          Seeded(arguments) + " 2>" + errFile.string();
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) run.replies.push_back(nlohmann::json::parse(line, nullptr, false));
    std::ifstream err(errFile);
    std::stringstream s;
    s << err.rdbuf();
    run.stderrText = s.str();
    return run;
}

}  // namespace haulway::testing
