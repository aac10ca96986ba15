/*
 * Passes each log line to the registered sinks, or to standard error when there are none. The sink
 * table is shared by the whole process and guarded by a mutex. Markup stays in the text until the
 * console sink translates it, and LogCapture is itself just a sink that stores lines.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <regex>

namespace hw {
namespace {

struct SinkTable {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
};

// Built on first use, so logging works even during static initialization.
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
    // Sinks are copied under the lock and called after it is released. A sink may therefore log,
    // add or remove sinks without deadlocking on the non-recursive mutex.
    std::vector<Sink> sinks;
    {
        auto& t = table();
        std::lock_guard lock(t.mutex);
        for (auto& [id, sink] : t.sinks)
            sinks.push_back(sink);
    }
    // The console is only a fallback: once a sink is registered, standard error gets nothing
    // unless a sink writes there.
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
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer sink.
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

// Copies the text between tags and swaps each tag for an escape code: "<color=red>hi</color>"
// becomes ESC[31m, "hi", ESC[0m.
std::string Log::ToTerminal(std::string_view text) {
    static const std::map<std::string, std::string> colours = {
        {"red", "31"},  {"green", "32"}, {"yellow", "33"}, {"orange", "38;5;208"},
        {"blue", "34"}, {"cyan", "36"},  {"white", "37"},  {"magenta", "35"},
    };
    static const std::regex tag(R"(<(/?)(b|i|color)(=([#\w]+))?>)");
    std::string out;
    std::string input(text);
    auto begin = std::sregex_iterator(input.begin(), input.end(), tag);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out.append(input, last, it->position() - last);
        last = it->position() + it->length();
        bool closing = (*it)[1].length() > 0;
        std::string name = (*it)[2];
        if (closing) {
            // Code 0 resets all attributes, so a closing tag ends every open style, not just its
            // own.
            out += "\033[0m";
        } else if (name == "b") {
            out += "\033[1m";
        } else if (name == "i") {
            out += "\033[3m";
        } else {
            // Group 4 is the value without its "=". Names not in the table, and hex values such as
            // #ff0000, get 39, the default foreground.
            auto c = colours.find((*it)[4]);
            out += "\033[" + (c != colours.end() ? c->second : std::string("39")) + "m";
        }
    }
    out.append(input, last, std::string::npos);
    return out;
}

std::string Log::StripMarkup(std::string_view text) {
    static const std::regex tag(R"(</?(b|i|color)(=[#\w]+)?>)");
    return std::regex_replace(std::string(text), tag, "");
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why captures cannot be copied and the
    // destructor must unregister it.
    sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

// Counts matching lines; a fragment found twice in one line counts once.
int LogCapture::count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace hw
