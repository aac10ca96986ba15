#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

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
    // Parses a file of the assets folder as JSON.
    static hw::Json Load(const std::string& name);
    // Fills a record from `json`, requiring every exposed field, with values of the
    // same shape as the record's own (number, text, flag, list, record).
    static void Fill(const hw::ExposedType& type, void* record, const hw::Json& json,
                     const std::string& file, const std::string& path = "");
};

}  // namespace haulway
