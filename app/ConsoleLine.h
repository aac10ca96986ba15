#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace haulway {

// A console line that cannot be read as words.
class ConsoleLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One automation-console line split into words: '#' outside quotes starts a comment,
// words are separated by white space, a double-quoted word may hold spaces and '#'
// ('\' takes the next character as it is). The whole line must be UTF-8.
class ConsoleLine {
  public:
    // Throws ConsoleLineError for invalid UTF-8, a control character or a quote that is
    // not closed. After `splitWords` words, the rest of the line (comment removed,
    // trimmed) is one last word as written: a JSON value, whose quotes are its own.
    static ConsoleLine Parse(std::string_view line, std::size_t splitWords = SIZE_MAX);

    bool empty() const { return words_.empty(); }
    std::size_t size() const { return words_.size(); }
    const std::string& operator[](std::size_t i) const { return words_[i]; }
    const std::vector<std::string>& words() const { return words_; }
    // The line as written after the first `count` words, comment removed, surrounding
    // white space trimmed.
    std::string_view textAfter(std::size_t count) const;
    // The line without its comment.
    const std::string& text() const { return text_; }

    // A whole number written in decimal digits (an optional leading '-'), nothing
    // else, from `min` to `max`.
    static std::optional<std::int64_t> Whole(std::string_view word, std::int64_t min,
                                             std::int64_t max);
    // A finite decimal number, nothing else, from `min` to `max`.
    static std::optional<double> Real(std::string_view word, double min, double max);

  private:
    std::string text_;
    std::vector<std::string> words_;
    std::vector<std::size_t> ends_;  // where each word ends in text_
};

}  // namespace haulway
