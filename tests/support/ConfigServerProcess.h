/*
 * Starts the local configuration server as a child process and lets a test read back the requests
 * it received. The constructor writes the reply data to a file, spawns the server with its output
 * on a pipe, and blocks until the first line gives the port. From then on the two sides share only
 * that port and the record file, which requests() reads afresh on each call. The destructor ends
 * the child and waits for it.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Launcher.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace haulway::testing {

// A port on the loopback address that nothing listens on (it was free a moment ago).
inline int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back in network byte
    // order.
    a.sin_port = 0;
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

// tools/config-server run on 127.0.0.1 at a free port for one test: it answers
// "gamedetailsdata" with `data` and records every request.
class ConfigServerProcess {
  public:
    struct Options {
        std::string data = R"({"status":200,"data":[]})";
        std::string reply = "ok";  // ok, error, garbage, slow, none
        // Passed on with the delay at every start, whichever reply is chosen.
        int status = 500;
        double delay = 1.0;
    };

    ConfigServerProcess(const TempFolder& folder, const Options& options)
        : record_(folder / ("requests-" + std::to_string(Counter()++) + ".jsonl")) {
        const auto data = folder / ("reply-" + std::to_string(Counter()++) + ".json");
        std::ofstream(data) << options.data;
        std::vector<std::string> args = LauncherWords();
        args.insert(args.end(),
                    {ConfigServerBinary(), "--port", "0", "--data", data.string(), "--record",
                     record_.string(), "--reply", options.reply, "--status",
                     std::to_string(options.status), "--delay", std::to_string(options.delay)});
        // These pointers lead into the strings of args, so args must stay unchanged until the
        // spawn; the list ends with a null.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // posix_spawn returns its error number instead of setting errno, and pid_ is valid only
        // when that is 0.
        const int error = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (error != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + args[0]);
        }
        // The first line says where it listens: "listening on http://127.0.0.1:PORT/game".
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        // The line may come in parts, and each wait lasts up to 10 seconds. With the parent's
        // write end closed, a server that exits early gives end of file here instead of a full
        // wait.
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
            char buffer[256];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        const size_t colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("config-server did not start: " + line);
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~ConfigServerProcess() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would signal and wait for the same child a second time.
    ConfigServerProcess(const ConfigServerProcess&) = delete;
    ConfigServerProcess& operator=(const ConfigServerProcess&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/game"; }

    // The requests recorded so far, one JSON object each.
    std::vector<nlohmann::json> requests() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(record_);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> requests(const std::string& method, const std::string& path) const {
        std::vector<nlohmann::json> out;
        // A recorded object lacking either key yields null there, which matches no string.
        for (auto& r : requests())
            if (r["method"] == method && r["path"] == path) out.push_back(r);
        return out;
    }

  private:
    // One count for the whole process keeps file names apart in a shared folder: the first server
    // takes requests-0 and reply-1, the next requests-2 and reply-3.
    static int& Counter() {
        static int n = 0;
        return n;
    }

    std::filesystem::path record_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace haulway::testing
