/*
 * Checks an address, starts the opener program on it and keeps the process id until that child has
 * ended. Each call to open first collects the finished children, so their ids do not pile up.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace hw {

bool UrlOpener::IsWebAddress(const std::string& address) {
    std::string lower(address.size(), '\0');
    std::transform(address.begin(), address.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t rest = 0;
    if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else
        return false;
    if (rest >= address.size() || address[rest] == '/') return false;  // no host
    return std::none_of(address.begin(), address.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool UrlOpener::open(const std::string& address) {
    reap();
    if (!IsWebAddress(address)) {
        std::string shown;
        for (unsigned char c : address)
            shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        Log::Warning("Not opening '" + shown + "': not an http or https address");
        return false;
    }
    // argv needs writable, NUL-terminated strings, hence the copies. The check above lets no NUL
    // through, so the address is not cut short.
    std::vector<char> program(opener.begin(), opener.end());
    program.push_back('\0');
    std::vector<char> argument(address.begin(), address.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself instead of setting errno.
    const int error = ::posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Could not start " + opener + ": " + std::strerror(error));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void UrlOpener::reap() {
    std::erase_if(running_, [](int pid) {
        int status = 0;
        // WNOHANG keeps this from blocking. 0 means the child still runs; its pid or -1 means
        // there is nothing left to wait for, so the entry goes.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace hw
