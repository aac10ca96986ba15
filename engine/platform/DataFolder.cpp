/*
 * Finds, creates and locks the folder for the game's files, and reads and writes whole files.
 * Writes go to a uniquely named temporary that is renamed over the target; a crash can leave one
 * behind, and removeStaleTemporaries clears them by the same name pattern. It does nothing until
 * hold has taken the lock, which lasts until the DataFolder is destroyed. The free functions work
 * on a path alone and need no DataFolder.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace hw {

// A variable set to an empty string counts as unset; with neither one set, the system's temporary
// folder serves.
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
    // Stops at one character so that the root "/" stays itself.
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
        // write may take only part of the bytes: with 10 to send and 4 taken, the next round sends
        // the other 6.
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
    // The pid is written before std::hex and stays decimal; only the random number is hexadecimal,
    // as removeStaleTemporaries expects. Pid 255 with number 255 gives ".tmp255_ff".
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
    // The bytes must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved before close can change errno; it means something only when ok is false.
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
    // The rename is done by now, so a failure from here on returns false with the new content
    // already in place.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("cannot flush the folder " + folder.string(), errno);
    ok = ::fsync(dir) == 0;
    code = errno;
    ::close(dir);
    // The new file is in place; only its survival of a power cut is in doubt.
    if (!ok && code != EINVAL) return fail("cannot flush the folder " + folder.string(), code);
    return true;
}

DataFolder::~DataFolder() {
    if (lock_ >= 0) ::close(lock_);
}

bool DataFolder::hold() {
    // Needed for a second call: flock treats a newly opened descriptor as a rival even within one
    // process and would refuse it.
    if (lock_ >= 0) return true;
    const std::filesystem::path file = path_ / LockFileName;
    // O_CLOEXEC keeps programs started by the game from inheriting the descriptor, which could
    // hold the lock past the game's end.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        Log::Info("Another game uses the data folder " + path_.string() +
                  "; what its writes leave is left to it");
        return false;
    }
    lock_ = fd;
    return true;
}

int DataFolder::removeStaleTemporaries(const std::string& fileName) const {
    if (!held()) return 0;
    std::error_code ec;
    const std::string prefix = fileName + ".tmp";
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // "<name>.tmp<pid>_<hex>", as WriteFileAtomically names them; an older writer used
        // ".tmp". Other names are not a writer's and stay.
        const std::string rest = name.substr(prefix.size());
        const size_t cut = rest.find('_');
        // For "save", the name "save.tmp123_9af" leaves "123_9af": the first non-digit is the
        // underscore at 3 and hex follows, so it goes. "save.tmp_9af" has no pid and "save.tmpl"
        // no underscore, so both stay.
        if (!rest.empty() &&
            (cut == std::string::npos || cut == 0 || rest.find_first_not_of("0123456789") != cut ||
             rest.find_first_not_of("0123456789abcdef", cut + 1) != std::string::npos))
            continue;
        // A folder of such a name goes too, with what it holds; a link, not what it names.
        if (std::filesystem::remove_all(entry.path(), ec) > 0 && !ec) ++removed;
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " unfinished write(s) of " + fileName);
    return removed;
}

std::filesystem::path DamagedCopyPath(const std::filesystem::path& file, int copy) {
    std::filesystem::path kept = file;
    kept += ".bad" + (copy == 0 ? std::string() : "." + std::to_string(copy));
    return kept;
}

std::string KeepDamagedFile(const std::filesystem::path& file, int copies, bool copy,
                            std::string* error) {
    // The first free name; when all are taken the latest copy gives way.
    int n = 0;
    std::error_code ec;
    // The last name is taken without a look: with copies at 3 and all names in use, n stops at 2
    // and ".bad.2" is replaced. symlink_status makes a dangling link count as taken.
    while (n + 1 < copies &&
           std::filesystem::exists(std::filesystem::symlink_status(DamagedCopyPath(file, n), ec)))
        ++n;
    const std::filesystem::path kept = DamagedCopyPath(file, n);
    if (copy) {
        std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing,
                                   ec);
    } else {
        // The old copy may be a folder, which a file cannot be renamed over, so it is removed
        // first. Its error is cleared because the move alone decides the outcome.
        std::filesystem::remove_all(kept, ec);
        ec.clear();
        std::filesystem::rename(file, kept, ec);
    }
    if (ec) {
        if (error) *error = ec.message();
        return {};
    }
    return kept.filename().string();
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
    // Asks the open descriptor, not the path, so the checks concern the very file that is read.
    if (::fstat(d.fd, &st) != 0)
        return fail("cannot read " + path.string() + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(path.string() + " is not a regular file");
    // Checked before reserve, so the reported size cannot claim memory beyond the limit. With
    // maxSize at 10, a file of 10 bytes passes and one of 11 is refused.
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
        // The file may grow while it is read, so the size seen at the start is not enough.
        if (out.size() + static_cast<size_t>(n) > maxSize)
            return fail(path.string() + " grew beyond " + std::to_string(maxSize) + " bytes");
        out.append(buffer, static_cast<size_t>(n));
    }
    // The caller's string changes only on success.
    bytes = std::move(out);
    return true;
}

}  // namespace hw
