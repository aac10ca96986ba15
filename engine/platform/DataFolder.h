#pragma once

#include <filesystem>
#include <string>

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

// Writes a whole file through a temporary file in the same folder, flushed to
// disk and renamed over the target, so that a crash leaves the old file or the new.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string* error = nullptr);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace hw
