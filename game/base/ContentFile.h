#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Exposure.h"

namespace haulway {

// A content file that cannot be used: the message names the file and the JSON path.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the game's content files from the assets folder.
class ContentFile {
  public:
    // The assets folder: $HAULWAY_ASSETS when set, else the one the game was built with.
    static std::filesystem::path Folder();
    // A content file holds no more than this.
    static constexpr std::uintmax_t MaxSize = 16 << 20;
    // Parses a file of the assets folder as JSON (at most hw::MaxJsonDepth deep).
    static hw::Json Load(const std::string& name);
    static hw::Json LoadFrom(const std::filesystem::path& folder, const std::string& name);
    // Parses a content file's text; a fault names the file and its offset.
    static hw::Json Parse(std::string_view text, const std::string& name);
    // Fills a record from `json`, requiring every exposed field, with values of the
    // same shape as the record's own (number, text, flag, list, record) that fit its
    // fields, then runs the record's rules. Faults name the file and the JSON path.
    static void Fill(const hw::ExposedType& type, void* record, const hw::Json& json,
                     const std::string& file, const std::string& path = "");
};

}  // namespace haulway
