#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::render {

// Linked shader programs kept on disk from one run to the next as the driver's own
// binaries, so that a later start loads them instead of compiling: quicker, and a
// software rasterizer then never loads its shader compiler's library of built-in
// functions, which it would hold for the whole run. Bound to the driver that made them
// (its renderer and version strings); a file of another driver's, or one that cannot be
// read, is ignored with a log line and written anew.
class ProgramCache {
  public:
    struct Binary {
        uint32_t format = 0;
        std::vector<char> bytes;
    };

    // Limits the file is held to when read.
    static constexpr size_t MaxEntries = 64;
    static constexpr size_t MaxBinary = size_t{8} << 20;

    // No file: nothing is kept.
    ProgramCache() = default;
    // Reads `file`, keeping the entries made by `driver`.
    ProgramCache(std::filesystem::path file, std::string driver);

    // The key of a program: its label, the shading language and its sources.
    static uint64_t Key(std::string_view label, bool gles, std::string_view vertex,
                        std::string_view fragment);
    const Binary* find(uint64_t key) const;
    void store(uint64_t key, Binary binary);
    // Writes the file (atomically) when something was stored, and lets go of the binaries.
    void save();

    // The file's bytes for these entries, and the entries of a file's bytes (exposed for
    // tests); empty when the bytes are not a cache file of `driver`.
    static std::string Serialize(const std::string& driver,
                                 const std::map<uint64_t, Binary>& entries);
    static std::optional<std::map<uint64_t, Binary>> Parse(std::string_view bytes,
                                                           const std::string& driver);

  private:
    std::filesystem::path file_;
    std::string driver_;
    std::map<uint64_t, Binary> entries_;
    bool changed_ = false;
};

}  // namespace hw::render
