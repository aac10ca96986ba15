#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace hw {

// The per-user folder where the game keeps its files (settings, save file).
class DataFolder {
  public:
    // XDG data folder of the application ($XDG_DATA_HOME/<app>, else ~/.local/share/<app>),
    // the same folder SDL's preference path names on Linux.
    static std::filesystem::path Default(const std::string& application);

    explicit DataFolder(std::filesystem::path path);
    const std::filesystem::path& path() const { return path_; }
    // The folder as text without a trailing separator.
    std::string text() const;
    // Creates the folder if needed; false (with a log line) when it cannot be made.
    bool ensureExists() const;

    // Takes the folder for this game while it runs, through a lock on LockFileName that
    // the system lets go when the game ends, however it ends; false when another game
    // holds it (or the folder cannot hold the lock file).
    bool hold();
    bool held() const { return lock_ >= 0; }
    static constexpr const char* LockFileName = "haulway.lock";
    // Removes what writes of `fileName` that were cut short left beside it (temporary
    // files, and folders of such a name), whichever process made them: only while this
    // game holds the folder, so no other game's write is under way. Returns how many.
    int removeStaleTemporaries(const std::string& fileName) const;

    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder();

  private:
    std::filesystem::path path_;
    int lock_ = -1;
};

// Writes a whole file through a temporary file in the same folder ("<name>.tmp<pid>_<hex>"),
// flushed to disk, renamed over the target, and the folder flushed so that the rename
// lasts: a crash leaves the old file or the new. On failure the temporary file is
// removed and the old file stays as it was; `error` says what failed and `code` why (the
// system's error: no space, no permission, no such folder).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, std::error_code* code = nullptr);
// Keeps a file the game cannot use beside it as "<name>.bad", then "<name>.bad.1" and on
// up to `copies` names (the last one given way to when all are taken, so the earliest
// stay): moved there, or copied when the game goes on with the file in place. The name
// kept as, or empty (with the reason in `error`) when it could not be kept.
std::string KeepDamagedFile(const std::filesystem::path& file, int copies, bool copy = false,
                            std::string* error = nullptr);
// The name of the kept copy `copy` of `file`: "<name>.bad", "<name>.bad.1", ...
std::filesystem::path DamagedCopyPath(const std::filesystem::path& file, int copy);

// Files read from the data folder or the content are never larger than this.
inline constexpr std::uintmax_t MaxReadSize = std::uintmax_t{64} << 20;
// Reads a whole regular file of at most `maxSize` bytes. It never blocks: a FIFO,
// a device or a folder of that name is refused without being read. False, with the
// reason in `error`, when the file cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                   std::string* error = nullptr, std::uintmax_t maxSize = MaxReadSize);

}  // namespace hw
