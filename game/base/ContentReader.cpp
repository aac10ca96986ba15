#include "game/base/ContentReader.h"

#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/core/ValueRules.h"
#include "game/base/ContentFile.h"

namespace haulway {
namespace {

std::string Range(double min, double max) {
    return "from " + hw::rules::NumberText(min) + " to " + hw::rules::NumberText(max);
}

}  // namespace

ContentReader::ContentReader(std::string file, hw::Json root)
    : file_(std::move(file)), root_(std::move(root)) {
    // file_ is already set when the body runs, so the message can name it. Past this point the
    // root is known to be a record.
    if (!root_.is_object()) fail("/", "should be a record");
}

ContentReader ContentReader::Open(const std::string& file) {
    return ContentReader(file, ContentFile::Load(file));
}

// Always throws; the checks in the callers rely on it and go straight on to use the value. An
// empty path means the root and is shown as "/".
void ContentReader::fail(const std::string& path, const std::string& problem) const {
    throw ContentError(file_ + ": " + (path.empty() ? "/" : path) + " " + problem);
}

// `path` is that of the record, not of the key, which is added only for the message. The result
// refers into `record`, so it must not outlive it.
const hw::Json& ContentReader::at(const hw::Json& record, std::string_view key,
                                  const std::string& path) const {
    // Tested before the lookup, so that a value of the wrong kind is not reported as a missing
    // key.
    if (!record.is_object()) fail(path, "should be a record");
    auto it = record.find(key);
    if (it == record.end()) fail(path + "/" + std::string(key), "is missing");
    return *it;
}

const hw::Json& ContentReader::list(const hw::Json& record, std::string_view key,
                                    const std::string& path, std::size_t least) const {
    const hw::Json& j = at(record, key, path);
    const std::string here = path + "/" + std::string(key);
    if (!j.is_array()) fail(here, "should be a list");
    if (j.size() < least)
        fail(here, "should hold at least " + std::to_string(least) + " element" +
                       (least == 1 ? "" : "s"));
    return j;
}

float ContentReader::numberValue(const hw::Json& v, const std::string& path, float min,
                                 float max) const {
    if (!v.is_number())
        fail(path, "should be a number " + Range(min, max) + ", not " + hw::ShortJson(v));
    const double d = v.get<double>();
    // Both bounds are allowed, and the test is made on the double, before narrowing to float could
    // round the value.
    if (!std::isfinite(d) || d < min || d > max)
        fail(path, "should be a number " + Range(min, max) + ", not " + hw::ShortJson(v));
    return static_cast<float>(d);
}

int ContentReader::wholeValue(const hw::Json& v, const std::string& path, int min, int max) const {
    const std::string should =
        "should be a whole number " + Range(min, max) + ", not " + hw::ShortJson(v);
    if (!v.is_number()) fail(path, should);
    const double d = v.get<double>();
    // The value decides, not how it is written: 3.0 passes as 3, while 3.5 differs from its
    // truncation and fails. The range test must come before the cast, since casting a double that
    // does not fit an int is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < min || d > max) fail(path, should);
    return static_cast<int>(d);
}

std::string ContentReader::textValue(const hw::Json& v, const std::string& path) const {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        fail(path, "should be a text that is not empty, not " + hw::ShortJson(v));
    return v.get<std::string>();
}

// `out` must have room for `count` floats. The list has to hold exactly that many, and one range
// applies to all of them; a bad element is reported under its own index, after those before it
// have been written.
void ContentReader::numbersValue(const hw::Json& v, const std::string& path, float* out,
                                 std::size_t count, float min, float max) const {
    if (!v.is_array() || v.size() != count)
        fail(path, "should be a list of " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i)
        out[i] = numberValue(v[i], Item(path, i), min, max);
}

float ContentReader::number(const hw::Json& record, std::string_view key, const std::string& path,
                            float min, float max) const {
    return numberValue(at(record, key, path), path + "/" + std::string(key), min, max);
}

int ContentReader::whole(const hw::Json& record, std::string_view key, const std::string& path,
                         int min, int max) const {
    return wholeValue(at(record, key, path), path + "/" + std::string(key), min, max);
}

bool ContentReader::flag(const hw::Json& record, std::string_view key,
                         const std::string& path) const {
    const hw::Json& j = at(record, key, path);
    // Numbers are not taken as flags: 0 and 1 fail here.
    if (!j.is_boolean()) fail(path + "/" + std::string(key), "should be true or false");
    return j.get<bool>();
}

std::string ContentReader::text(const hw::Json& record, std::string_view key,
                                const std::string& path) const {
    return textValue(at(record, key, path), path + "/" + std::string(key));
}

hw::Vec2 ContentReader::vec2(const hw::Json& record, std::string_view key, const std::string& path,
                             float min, float max) const {
    float v[2];
    numbersValue(at(record, key, path), path + "/" + std::string(key), v, 2, min, max);
    return {v[0], v[1]};
}

hw::Vec3 ContentReader::vec3(const hw::Json& record, std::string_view key, const std::string& path,
                             float min, float max) const {
    float v[3];
    numbersValue(at(record, key, path), path + "/" + std::string(key), v, 3, min, max);
    return {v[0], v[1], v[2]};
}

}  // namespace haulway
