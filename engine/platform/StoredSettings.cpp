/*
 * Holds integers by key in memory and mirrors them to one JSON file. The constructor loads the
 * file once; after that reads come from the map alone, and an edit changes the map first and then
 * rewrites the whole file through `save`. `load` has `Parse` collect its complaints instead of
 * throwing, and has a damaged file kept aside before a later edit can overwrite it.
 */
#include "engine/platform/StoredSettings.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace hw {

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

int StoredSettings::get(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

// Setting the value already held costs no write. The key must be present for that: storing 0 under
// a new key is still saved, although `get` would already answer 0 by default.
void StoredSettings::set(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    save();
}

void StoredSettings::remove(const std::string& key) {
    if (values_.erase(key)) save();
}

void StoredSettings::clear() {
    values_.clear();
    save();
}

// A bad entry costs only itself: {"a": 1, "b": 2.5} gives a = 1 and one problem naming b. Text
// that does not parse, or whose top level is an array, gives no settings and one problem.
std::map<std::string, int> StoredSettings::Parse(std::string_view text,
                                                 std::vector<std::string>& problems) {
    std::map<std::string, int> values;
    nlohmann::json json;
    try {
        json = ParseJson(text);
    } catch (const JsonTextError& e) {
        problems.push_back(std::string("the file ") + e.what());
        return values;
    }
    if (!json.is_object()) {
        problems.push_back("the file is not a JSON record");
        return values;
    }
    for (auto& [key, value] : json.items()) {
        // The type test must come first, since `get<int64_t>` throws on a string or an object.
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
            value.get<int64_t>() > std::numeric_limits<int>::max()) {
            problems.push_back("'" + key + "' is not an integer (a 32-bit whole number); ignored");
            continue;
        }
        values[key] = value.get<int>();
    }
    return values;
}

void StoredSettings::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
    std::string text, error;
    std::vector<std::string> problems;
    if (!ReadWholeFile(file_, text, &error, MaxFileSize))
        problems.push_back("the file cannot be read (" + error + ")");
    else
        values_ = Parse(text, problems);
    if (problems.empty()) return;
    for (const std::string& p : problems)
        Log::Warning("Stored settings " + file_.string() + ": " + p);
    // What could not be read would be lost at the next write: the file is kept aside.
    std::string why;
    // Even one ignored entry leads here, while the entries that were good stay in `values_`.
    keptDamaged = KeepDamagedFile(file_, DamagedCopies, false, &why);
    if (keptDamaged.empty()) {
        Log::Error("Cannot keep the unusable settings file " + file_.string() + ": " + why);
        // The plain file name keeps `keptDamaged` non-empty, so the failure still shows to whoever
        // tests it.
        keptDamaged = file_.filename().string();
    } else {
        Log::Warning("The unusable settings file is kept as " + keptDamaged +
                     "; the settings it held that could not be read are back at their defaults");
    }
}

void StoredSettings::save() const {
    // Starting from an object makes an empty map write {} and not null, which `Parse` would
    // refuse.
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : values_)
        json[key] = value;
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(file_, json.dump(2) + "\n", &error))
        Log::Error("Stored settings not written: " + error);
}

}  // namespace hw
