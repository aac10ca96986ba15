#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"

namespace haulway {

// Reads the values of one content file, each checked for its type and its range.
// Every complaint is a ContentError "<file>: <JSON path> <problem>", the path being
// that of the element itself ("/trucksData/0/name").
class ContentReader {
  public:
    ContentReader(std::string file, hw::Json root);
    // Reads a file of the assets folder (ContentFile::Load); its root must be a record.
    static ContentReader Open(const std::string& file);

    const std::string& file() const { return file_; }
    const hw::Json& root() const { return root_; }

    [[noreturn]] void fail(const std::string& path, const std::string& problem) const;

    // The value under `key` of the record at `path`.
    const hw::Json& at(const hw::Json& record, std::string_view key, const std::string& path) const;
    // A list of at least `least` elements.
    const hw::Json& list(const hw::Json& record, std::string_view key, const std::string& path,
                         std::size_t least = 0) const;
    // A finite number from `min` to `max`.
    float number(const hw::Json& record, std::string_view key, const std::string& path, float min,
                 float max) const;
    // A whole number from `min` to `max`.
    int whole(const hw::Json& record, std::string_view key, const std::string& path, int min,
              int max) const;
    bool flag(const hw::Json& record, std::string_view key, const std::string& path) const;
    // A text that is not empty.
    std::string text(const hw::Json& record, std::string_view key, const std::string& path) const;
    // A list of exactly 2 or 3 numbers, each from `min` to `max`.
    hw::Vec2 vec2(const hw::Json& record, std::string_view key, const std::string& path, float min,
                  float max) const;
    hw::Vec3 vec3(const hw::Json& record, std::string_view key, const std::string& path, float min,
                  float max) const;

    // The same checks for a value that is not under a key (a list element).
    float numberValue(const hw::Json& value, const std::string& path, float min, float max) const;
    int wholeValue(const hw::Json& value, const std::string& path, int min, int max) const;
    std::string textValue(const hw::Json& value, const std::string& path) const;
    // A list of exactly `count` numbers, each from `min` to `max`.
    void numbersValue(const hw::Json& value, const std::string& path, float* out, std::size_t count,
                      float min, float max) const;

    // The path of element `i` of the list at `path`.
    static std::string Item(const std::string& path, std::size_t i) {
        return path + "/" + std::to_string(i);
    }

  private:
    std::string file_;
    hw::Json root_;
};

}  // namespace haulway
