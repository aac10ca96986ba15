#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Text is kept exactly as given, rich-text markup included;
// only the console sink may turn the markup into terminal colours.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sinks receive every line; the returned id removes the sink again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Writes lines to standard error, turning colour markup into terminal colours
    // when standard error is a terminal.
    static void ConsoleSink(const LogLine& line);
    static std::string ToTerminal(std::string_view text);
    static std::string StripMarkup(std::string_view text);
    // A text from outside as a log line may hold it: the first `most` bytes (cut between
    // characters) and how many were left out.
    static std::string Excerpt(std::string_view text, std::size_t most);
};

// Collects log lines while alive; tests read what was logged.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace hw
