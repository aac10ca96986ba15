#pragma once

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tests/support/Launcher.h"
#include "tests/support/TempFolder.h"

namespace haulway::testing {

// The real game binary driven one command at a time: each reply is read before
// the next command is written, so a test can aim later commands at what the
// game reported (an object path in a dump, a number to compare).
class GameSession {
  public:
    // `prefix` comes first on the shell's command line: "ulimit -f 4; exec " runs the
    // game with a file-size limit, "setpriv ... " as another user.
    GameSession(const std::string& arguments, const TempFolder& work,
                const std::string& logName = "session-stderr.txt", const std::string& prefix = "") {
        // A game that has ended closes its end of the pipe: writing to it then fails
        // instead of ending the test.
        std::signal(SIGPIPE, SIG_IGN);
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) return;
        const std::string command = prefix + GameCommand() + " --headless --script - " +
                                    Seeded(arguments) + " 2>" + (work / logName).string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toGame[0], STDIN_FILENO);
            ::dup2(fromGame[1], STDOUT_FILENO);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        in_ = ::fdopen(toGame[1], "w");
        out_ = ::fdopen(fromGame[0], "r");
    }
    ~GameSession() { finish(); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sends one command and returns its reply; null once the game has gone.
    nlohmann::json send(const std::string& command) {
        if (!in_ || !out_) return nullptr;
        std::fputs((command + "\n").c_str(), in_);
        std::fflush(in_);
        std::string line;
        int c;
        while ((c = std::fgetc(out_)) != EOF && c != '\n')
            line += static_cast<char>(c);
        if (line.empty()) return nullptr;
        return nlohmann::json::parse(line, nullptr, false);
    }

    // Ends the script and returns the game's exit code.
    int finish() {
        if (in_) std::fclose(in_);
        in_ = nullptr;
        if (out_) {
            while (std::fgetc(out_) != EOF) {
            }
            std::fclose(out_);
            out_ = nullptr;
        }
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exitCode_;
    }

  private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int exitCode_ = -1;
};

}  // namespace haulway::testing
