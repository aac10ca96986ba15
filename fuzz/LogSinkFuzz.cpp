// Fuzzes the log's sink: any text, a server's reply or a status line among them, is
// kept exactly by the log, and its markup is read into terminal colours or taken out
// without a fault. Taking the markup out never lengthens a text, and an excerpt keeps
// to its length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        hw::LogCapture log;
        hw::Log::Warning(text);
        if (log.lines().size() != 1 || log.lines()[0].text != text) std::abort();
    }
    hw::Log::ToTerminal(text);
    if (hw::Log::StripMarkup(text).size() > text.size()) std::abort();
    const std::size_t most = size % 64;
    const std::string excerpt = hw::Log::Excerpt(text, most);
    if (size <= most) {
        if (excerpt != text) std::abort();
    } else {
        const std::size_t cut = excerpt.rfind("... (");
        if (cut == std::string::npos || cut > most || text.substr(0, cut) != excerpt.substr(0, cut))
            std::abort();
    }
    return 0;
}
