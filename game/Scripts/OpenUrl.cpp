/*
 * Opens a web link in a separate opener process and keeps its process id until a later update
 * finds it finished.
 */
#include "game/Scripts/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace haulway {

void OpenUrl::OpenLink() {
    if (link.empty() || link.front() == '-') {
        // A leading dash would read as an option of the opener.
        hw::Log::Warning("OpenUrl: not a web address: '" + link + "'");
        return;
    }
    // The argument array needs writable, null-terminated strings, hence the copies.
    std::vector<char> program(opener.begin(), opener.end());
    program.push_back('\0');
    std::vector<char> address(link.begin(), link.end());
    address.push_back('\0');
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code directly, so that value and not errno goes to strerror.
    const int error = ::posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        hw::Log::Warning("OpenUrl: could not start " + opener + ": " + std::strerror(error));
        return;
    }
    running_.push_back(pid);
}

void OpenUrl::reap(bool wait) {
    std::erase_if(running_, [wait](int pid) {
        int status = 0;
        // With WNOHANG, 0 means still running and keeps the entry; a collected process or an error
        // (-1) removes it.
        return ::waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

const hw::ExposedType& OpenUrl::Exposed() {
    static const auto table = hw::Exposure<OpenUrl>("OpenUrl")
                                  .field("link", &OpenUrl::link)
                                  .field("opener", &OpenUrl::opener)
                                  .operation("OpenLink", &OpenUrl::OpenLink);
    return table;
}

}  // namespace haulway
