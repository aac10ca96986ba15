#include "engine/platform/StoredSettings.h"

#include <nlohmann/json.hpp>

#include <limits>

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

void StoredSettings::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string text;
    if (!ReadWholeFile(file_, text)) {
        Log::Warning("Stored settings " + file_.string() + " cannot be read; starting empty");
        return;
    }
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Stored settings " + file_.string() + " are damaged; starting empty");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
            value.get<int64_t>() > std::numeric_limits<int>::max()) {
            Log::Warning("Stored setting '" + key + "' is not an integer; ignored");
            continue;
        }
        values_[key] = value.get<int>();
    }
}

void StoredSettings::save() const {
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
