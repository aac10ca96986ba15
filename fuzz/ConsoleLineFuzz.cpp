// Fuzzes the automation console's line handling on the game-data record: each line is
// split into words, and `get`, `set` and `call` lines go through the record's exposure
// table as the console sends them. Only the console's own errors may come out, the
// record keeps every rule after each line, and every reply is valid JSON.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ConsoleLine.h"
#include "game/save/DataContainer.h"

namespace {

using haulway::ConsoleLine;
using haulway::DataContainer;

// The reply the console would write; it must never fail to print.
void Reply(const hw::Json& j) {
    if (j.dump(-1, ' ', false, hw::Json::error_handler_t::replace).empty()) std::abort();
}

void Run(DataContainer& dc, const ConsoleLine& line) {
    const hw::ExposedType& type = DataContainer::Exposed();
    const std::string& command = line[0];
    for (const std::string& word : line.words()) {
        ConsoleLine::Whole(word, 0, 10'000'000);
        ConsoleLine::Real(word, -1e6, 1e6);
    }
    if (line.size() < 3) return;
    const std::string& member = line[2];
    const size_t dot = member.find('.');
    if (dot == std::string::npos || member.substr(0, dot) != "DataContainer") return;
    const std::string name = member.substr(dot + 1);
    if (command == "get") {
        Reply(hw::Json{{"value", type.get(&dc, name)}});
    } else if (command == "set" && line.size() >= 4) {
        type.set(&dc, name, hw::ExposedArgumentJson(std::string(line.textAfter(3))));
        Reply(hw::Json{{"value", type.get(&dc, name)}});
    } else if (command == "call" && (name == "GetCash" || name == "resetAllToInitialValues")) {
        std::vector<std::string> args(line.words().begin() + 3, line.words().end());
        Reply(hw::Json{{"result", type.call(&dc, name, args)}});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DataContainer& built = DataContainer::Built();
    DataContainer dc;
    DataContainer::Exposed().fromJson(&dc, DataContainer::Exposed().toJson(&built));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int lines = 0; start <= text.size() && lines < 64; ++lines) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        try {
            const ConsoleLine line = ConsoleLine::Parse(raw);
            if (!line.empty()) Run(dc, line);
        } catch (const haulway::ConsoleLineError& e) {
            Reply(hw::Json{{"error", e.what()}});
        } catch (const hw::ExposureError& e) {
            Reply(hw::Json{{"error", e.what()}});
        }
        if (DataContainer::Exposed().check(&dc)) std::abort();
    }
    return 0;
}
