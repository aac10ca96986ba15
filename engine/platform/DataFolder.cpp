#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error, std::error_code* errorCode) {
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + ": " + std::strerror(code);
        if (errorCode) *errorCode = std::error_code(code, std::generic_category());
        return false;
    };
    std::filesystem::path temp = path;
    temp += uniqueSuffix();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string(), errno);
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail("cannot write " + temp.string(), code);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace " + path.string(), code);
    }
    // Make the rename itself durable.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("cannot flush the folder " + folder.string(), errno);
    ok = ::fsync(dir) == 0;
    code = errno;
    ::close(dir);
    // The new file is in place; only its survival of a power cut is in doubt.
    if (!ok && code != EINVAL) return fail("cannot flush the folder " + folder.string(), code);
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = path.filename().string() + ".tmp";
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        // "<name>.tmp<pid>_<hex>": the writer's process id; an older writer used ".tmp".
        const std::string rest = name.substr(prefix.size());
        const size_t cut = rest.find('_');
        if (!rest.empty()) {
            if (cut == std::string::npos || cut == 0 ||
                rest.find_first_not_of("0123456789") != cut ||
                rest.find_first_not_of("0123456789abcdef", cut + 1) != std::string::npos)
                continue;
            const long pid = std::strtol(rest.substr(0, cut).c_str(), nullptr, 10);
            if (pid == ::getpid() || (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0)) continue;
        }
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

namespace {

// A file descriptor closed on every path.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error,
                   std::uintmax_t maxSize) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(d.fd, &st) != 0)
        return fail("cannot read " + path.string() + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(path.string() + " is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize)
        return fail(path.string() + " is " + std::to_string(st.st_size) + " bytes, more than " +
                    std::to_string(maxSize));
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot read " + path.string() + ": " + std::strerror(errno));
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxSize)
            return fail(path.string() + " grew beyond " + std::to_string(maxSize) + " bytes");
        out.append(buffer, static_cast<size_t>(n));
    }
    bytes = std::move(out);
    return true;
}

}  // namespace hw
