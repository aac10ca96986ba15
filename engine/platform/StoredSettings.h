#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// Integer settings by key, kept in one file in the data folder. Every change is
// written at once, atomically. A damaged file is logged and read as empty.
class StoredSettings {
  public:
    explicit StoredSettings(std::filesystem::path file);

    bool has(const std::string& key) const { return values_.count(key) > 0; }
    int get(const std::string& key, int fallback = 0) const;
    void set(const std::string& key, int value);
    void remove(const std::string& key);
    void clear();
    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // When the file could not be used (not readable, not a JSON record of integers),
    // the name it is kept as ("settings.json.bad"), its settings being back at their
    // defaults; empty otherwise. The menu tells the player once and clears it.
    std::string keptDamaged;
    static constexpr int DamagedCopies = 5;

    // A settings file holds no more than this.
    static constexpr std::uintmax_t MaxFileSize = 1 << 20;
    // The settings a file's text holds; each value or fault ignored adds a line to
    // `problems`. Damaged text gives no settings.
    static std::map<std::string, int> Parse(std::string_view text,
                                            std::vector<std::string>& problems);

  private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, int> values_;
};

}  // namespace hw
