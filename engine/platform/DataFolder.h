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

  private:
    std::filesystem::path path_;
};

// Writes a whole file through a temporary file in the same folder ("<name>.tmp<pid>_<hex>"),
// flushed to disk, renamed over the target, and the folder flushed so that the rename
// lasts: a crash leaves the old file or the new. On failure the temporary file is
// removed and the old file stays as it was; `error` says what failed and `code` why (the
// system's error: no space, no permission, no such folder).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, std::error_code* code = nullptr);
// Removes the temporary files that WriteFileAtomically left beside `path` when its
// process was killed mid-write (those of processes still running stay); returns how
// many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// Files read from the data folder or the content are never larger than this.
inline constexpr std::uintmax_t MaxReadSize = std::uintmax_t{64} << 20;
// Reads a whole regular file of at most `maxSize` bytes. It never blocks: a FIFO,
// a device or a folder of that name is refused without being read. False, with the
// reason in `error`, when the file cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                   std::string* error = nullptr, std::uintmax_t maxSize = MaxReadSize);

}  // namespace hw
