/*
 * Reads JSON content files and copies them into exposed records, raising a ContentError that names
 * the file and the path inside it when something does not fit. Load() parses a file; Fill() walks
 * the settable fields, compares each value's shape with the record's current one and sets it.
 * Fields ahead of a bad one are already written when the error is thrown.
 */
#include "game/Source/Utilities/ContentFile.h"

#include <cstdlib>
#include <fstream>

#ifndef HAULWAY_ASSETS_DIR
#define HAULWAY_ASSETS_DIR "assets"
#endif

namespace haulway {
namespace {

const char* shapeName(const hw::Json& j) {
    if (j.is_boolean()) return "a flag";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "a record";
    return "null";
}

bool sameShape(const hw::Json& a, const hw::Json& b) {
    // The JSON library has separate types for integers and floats, so without this a plain 240
    // would be refused where the record holds 240.0.
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

// Checks `given` against `model` (the record's current value) key by key.
void checkShape(const hw::Json& model, const hw::Json& given, const std::string& file,
                const std::string& path) {
    if (!sameShape(model, given))
        throw ContentError(file + ": " + path + " should be " + shapeName(model) + ", not " +
                           shapeName(given));
    if (model.is_object()) {
        // Walking the model's keys makes each of them required, while extra keys in the file pass
        // unnoticed.
        for (auto& [key, value] : model.items()) {
            if (!given.contains(key))
                throw ContentError(file + ": " + path + "/" + key + " is missing");
            checkShape(value, given[key], file, path + "/" + key);
        }
    } else if (model.is_array() && !model.empty()) {
        // The model's first element stands for all of them; an empty model list gives nothing to
        // compare with, so its elements go unchecked here.
        for (size_t i = 0; i < given.size(); ++i)
            checkShape(model[0], given[i], file, path + "/" + std::to_string(i));
    }
}

}  // namespace

std::filesystem::path ContentFile::Folder() {
    // A variable that is set but empty counts as unset, and the built-in folder is used.
    if (const char* env = std::getenv("HAULWAY_ASSETS"); env && *env) return env;
    return HAULWAY_ASSETS_DIR;
}

hw::Json ContentFile::Load(const std::string& name) {
    auto path = Folder() / name;
    std::ifstream in(path);
    if (!in) throw ContentError(path.string() + ": cannot be opened");
    // The last argument turns parse exceptions off; bad text gives a discarded value, so the error
    // can carry the path.
    hw::Json j = hw::Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw ContentError(path.string() + ": not valid JSON");
    return j;
}

void ContentFile::Fill(const hw::ExposedType& type, void* record, const hw::Json& json,
                       const std::string& file, const std::string& path) {
    if (!json.is_object())
        throw ContentError(file + ": " + (path.empty() ? "/" : path) + " should be a record");
    for (const auto& field : type.fields()) {
        if (!field.set) continue;
        std::string at = path + "/" + field.name;
        if (!json.contains(field.name)) throw ContentError(file + ": " + at + " is missing");
        checkShape(field.get(record), json[field.name], file, at);
        try {
            field.set(record, json[field.name]);
        } catch (const hw::ExposureError& e) {
            throw ContentError(file + ": " + at + ": " + e.what());
        }
    }
}

}  // namespace haulway
