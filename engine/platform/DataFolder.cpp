#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace hw {

std::filesystem::path DataFolder::Default(const std::string& application) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / application;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / application;
    return std::filesystem::temp_directory_path() / application;
}

DataFolder::DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

std::string DataFolder::text() const {
    std::string s = path_.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool DataFolder::ensureExists() const {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + path_.string() + ": " + ec.message());
        return false;
    }
    return true;
}

namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string uniqueSuffix() {
    static thread_local std::mt19937_64 gen(std::random_device{}() ^
                                            static_cast<uint64_t>(::getpid()));
    std::ostringstream s;
    s << ".tmp" << ::getpid() << "_" << std::hex << gen();
    return s.str();
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::filesystem::path temp = path;
    temp += uniqueSuffix();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string());
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        errno = savedErrno;
        ::unlink(temp.c_str());
        return fail("cannot write " + temp.string());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail("cannot replace " + path.string());
    }
    // Make the rename itself durable.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    bytes = s.str();
    return true;
}

}  // namespace hw
