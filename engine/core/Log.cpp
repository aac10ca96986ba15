/*
 * Hands each log line to the registered sinks, or to standard error when there are none, and
 * rewrites or strips rich-text tags. The sinks live in one table guarded by a mutex, which
 * writing, adding and removing share. Markup is handled by a single scanner that finds tags and
 * lets a callback decide what replaces them, so terminal output and plain text agree on what a tag
 * is.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>

namespace hw {
namespace {

struct SinkTable {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
};

// A function-local static is built at the first call, so code running during static initialisation
// can already log.
SinkTable& table() {
    static SinkTable t;
    return t;
}

const char* levelPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // Sinks are copied under the lock and called after it is released: a sink that logs or adds or
    // removes sinks would otherwise lock the same non-recursive mutex again.
    std::vector<Sink> sinks;
    {
        auto& t = table();
        std::lock_guard lock(t.mutex);
        for (auto& [id, sink] : t.sinks)
            sinks.push_back(sink);
    }
    // The console is only a fallback: once a sink is added, lines reach standard error only if a
    // sink writes them there.
    if (sinks.empty()) {
        ConsoleSink(line);
        return;
    }
    for (auto& sink : sinks)
        sink(line);
}

int Log::AddSink(Sink sink) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // Ids count up and are not reused after removal; as the map is ordered by id, sinks are called
    // in the order they were added.
    int id = t.next++;
    t.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.sinks.erase(id);
}

void Log::ConsoleSink(const LogLine& line) {
    static const bool terminal = isatty(fileno(stderr)) != 0;
    std::string text = terminal ? ToTerminal(line.text) : line.text;
    std::fprintf(stderr, "%s%s\n", levelPrefix(line.level), text.c_str());
}

namespace {

// One rich-text tag: <b>, <i>, <color=NAME> or one of them closed, NAME being letters,
// digits, '_' and '#'.
struct MarkupTag {
    std::size_t length = 0;  // 0: no tag here
    bool closing = false;
    char kind = 0;  // 'b', 'i' or 'c'
    std::string_view value;
};

bool IsValueChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '#';
}

// The tag that starts at `at` (a '<'), if any. It looks no further than the tag's own
// characters, none of which is a '<', so a scan that moves on after a failed match
// reads each character of the text a bounded number of times: linear in its length.
MarkupTag TagAt(std::string_view text, std::size_t at) {
    MarkupTag tag;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::string_view rest = text.substr(std::min(i, text.size()));
    if (rest.starts_with("color")) {
        tag.kind = 'c';
        i += 5;
    } else if (rest.starts_with("b") || rest.starts_with("i")) {
        // Only the first letter is matched here; the check for '>' below turns down longer words,
        // so "<bold>" stays plain text.
        tag.kind = rest[0];
        ++i;
    } else {
        return {};
    }
    if (i < text.size() && text[i] == '=') {
        const std::size_t from = ++i;
        while (i < text.size() && IsValueChar(text[i]))
            ++i;
        // "<color=>" is no tag, whereas "<color>" without '=' passes with an empty value.
        if (i == from) return {};
        tag.value = text.substr(from, i - from);
    }
    if (i >= text.size() || text[i] != '>') return {};
    tag.length = i + 1 - at;
    return tag;
}

// Copies `text`, handing each tag to `onTag` in place of its characters.
template <class OnTag>
std::string ReplaceTags(std::string_view text, OnTag onTag) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        const MarkupTag tag = TagAt(text, at);
        // Leaving `copied` alone keeps the unmatched '<' in the output, as part of the next
        // stretch copied.
        if (tag.length == 0) continue;
        out.append(text, copied, at - copied);
        onTag(tag, out);
        copied = at + tag.length;
        // The loop searches from at + 1, so this resumes right after the tag. In "a<b>x" the tag
        // is at 1 with length 3: copied becomes 4, at 3, and the search goes on from 4.
        at = copied - 1;
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

}  // namespace

std::string Log::ToTerminal(std::string_view text) {
    static const std::map<std::string, std::string, std::less<>> colours = {
        {"red", "31"},  {"green", "32"}, {"yellow", "33"}, {"orange", "38;5;208"},
        {"blue", "34"}, {"cyan", "36"},  {"white", "37"},  {"magenta", "35"},
    };
    return ReplaceTags(text, [](const MarkupTag& tag, std::string& out) {
        if (tag.closing) {
            // This code clears every style at once, so a closing tag inside another also ends the
            // outer one.
            out += "\033[0m";
        } else if (tag.kind == 'b') {
            out += "\033[1m";
        } else if (tag.kind == 'i') {
            out += "\033[3m";
        } else {
            // A missing or unknown colour name gives the terminal's default foreground.
            auto c = colours.find(tag.value);
            out += "\033[" + (c != colours.end() ? c->second : std::string("39")) + "m";
        }
    });
}

std::string Log::StripMarkup(std::string_view text) {
    return ReplaceTags(text, [](const MarkupTag&, std::string&) {});
}

std::string Log::Excerpt(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    // Since the text is longer than `most`, text[cut] is in range. For "é" after "a" (3 bytes) and
    // a limit of 2, byte 2 is a continuation byte, so cut drops to 1 and 2 bytes are reported as
    // left out.
    std::size_t cut = most;
    // Not inside a UTF-8 sequence: back to the start of the character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

// The sink holds `this`, so the capture must stay at one address and deregister when it ends.
// While it lives, the console fallback is off.
LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace hw
