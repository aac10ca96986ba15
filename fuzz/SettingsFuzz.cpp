// Fuzzes the reading of the stored-settings file: whatever the text, the reader gives
// settings or none with a line per fault, nothing escapes it, and the settings it
// gives, written as the store writes them, read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const std::map<std::string, int> values = hw::StoredSettings::Parse(text, problems);
    nlohmann::json written = nlohmann::json::object();
    for (const auto& [key, value] : values)
        written[key] = value;
    std::vector<std::string> again;
    if (hw::StoredSettings::Parse(written.dump(2), again) != values || !again.empty()) std::abort();
    return 0;
}
