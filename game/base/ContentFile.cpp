/*
 * Turns JSON content into records whose fields are exposed by name, and reports what does not fit
 * as a ContentError. Text is read and parsed first; Fill then goes through the fields of a record,
 * holding each given value against the shape of the current one before setting it. The record must
 * therefore come in with values that show the expected shapes.
 */
#include "game/base/ContentFile.h"

#include <cstdlib>

#include "engine/core/JsonText.h"
#include "engine/platform/DataFolder.h"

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
    // JSON keeps whole and fractional numbers as different types, so without this a 2 would be
    // refused where the record holds 2.5.
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

// Checks `given` against `model` (the record's current value) key by key.
void checkShape(const hw::Json& model, const hw::Json& given, const std::string& file,
                const std::string& path) {
    // Recursion carries the path along, so a fault deep inside is reported at its own place. Keys
    // the model does not have are let through here.
    if (!sameShape(model, given))
        throw ContentError(file + ": " + path + " should be " + shapeName(model) + ", not " +
                           shapeName(given));
    if (model.is_object()) {
        for (auto& [key, value] : model.items()) {
            if (!given.contains(key))
                throw ContentError(file + ": " + path + "/" + key + " is missing");
            checkShape(value, given[key], file, path + "/" + key);
        }
    } else if (model.is_array() && !model.empty()) {
        // The first element stands as the model for the whole given list, whose length is free. An
        // empty list in the record gives no model, so its elements go unchecked here.
        for (size_t i = 0; i < given.size(); ++i)
            checkShape(model[0], given[i], file, path + "/" + std::to_string(i));
    }
}

}  // namespace

std::filesystem::path ContentFile::Folder() {
    if (const char* env = std::getenv("HAULWAY_ASSETS"); env && *env) return env;
    return HAULWAY_ASSETS_DIR;
}

hw::Json ContentFile::Load(const std::string& name) {
    return LoadFrom(Folder(), name);
}

hw::Json ContentFile::LoadFrom(const std::filesystem::path& folder, const std::string& name) {
    std::string text, error;
    if (!hw::ReadWholeFile(folder / name, text, &error, MaxSize))
        throw ContentError(name + ": cannot be read (" + error + ")");
    return Parse(text, name);
}

hw::Json ContentFile::Parse(std::string_view text, const std::string& name) {
    try {
        return hw::ParseJson(text);
    } catch (const hw::JsonTextError& e) {
        // Rethrown as ContentError, so that callers of Load and Parse meet one type of error for
        // both reading and parsing.
        throw ContentError(name + ": " + e.what());
    }
}

void ContentFile::Fill(const hw::ExposedType& type, void* record, const hw::Json& json,
                       const std::string& file, const std::string& path) {
    if (!json.is_object())
        throw ContentError(file + ": " + (path.empty() ? "/" : path) + " should be a record");
    for (const auto& field : type.fields()) {
        // A field without a setter is neither required nor filled.
        if (!field.set) continue;
        std::string at = path + "/" + field.name;
        if (!json.contains(field.name)) throw ContentError(file + ": " + at + " is missing");
        checkShape(field.get(record), json[field.name], file, at);
        try {
            // Fields are written one after another, so a fault further on leaves the earlier ones
            // already changed; after a throw the record is only partly filled.
            field.set(record, json[field.name]);
        } catch (const hw::ExposureError& e) {
            const hw::ValueProblem& p = e.problem();
            throw ContentError(file + ": " + at + p.pointer() + " " + p.what);
        }
    }
    if (auto problem = type.check(record)) {
        // A rule of the whole record sits at the record itself.
        const std::string at = path + problem->pointer();
        throw ContentError(file + ": " + (at.empty() ? "/" : at) + " " + problem->what);
    }
}

}  // namespace haulway
