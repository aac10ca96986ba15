/*
 * Turns one line of console text into words and checks numbers written in them. Parsing validates
 * the raw bytes first, cuts the comment and then splits, recording where each word ends. Those
 * offsets let `textAfter` return the original spelling, quotes included.
 */
#include "app/ConsoleLine.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/JsonText.h"

namespace haulway {
namespace {

// `std::isspace` depends on the locale and is undefined for negative `char` values, which UTF-8
// bytes can be.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Where the comment starts: the first '#' outside double quotes.
std::size_t CommentAt(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An escaped quote must not end the quoted part. In `a "x#y" # z` the first '#' is skipped
        // and the result is 8.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return i;
        }
    }
    return line.size();
}

// The first control character of the line, if any, and its code: every one but a tab
// (white space between words) and the carriage return that ends a line of a file
// written with CR LF. A NUL would cut a value short where the text is passed on.
std::optional<std::pair<std::size_t, unsigned>> ControlCharacterAt(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Where `char` is signed, bytes from 0x80 up would be negative and pass for control codes.
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t' && !(c == '\r' && i + 1 == line.size())) || c == 0x7f)
            return std::pair{i, unsigned{c}};
        // U+0080 to U+009F, the second set of control characters, as UTF-8.
        if (c == 0xC2 && i + 1 < line.size()) {
            const auto next = static_cast<unsigned char>(line[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return std::pair{i, unsigned{next}};
        }
    }
    return std::nullopt;
}

// Two hex digits are enough, since reported codes stop at 0x9F: 0x1B gives "U+001B".
std::string CodeName(unsigned code) {
    if (code == 0) return "NUL";
    static const char* digits = "0123456789ABCDEF";
    std::string name = "U+00";
    name += digits[code >> 4];
    name += digits[code & 15];
    return name;
}

}  // namespace

ConsoleLine ConsoleLine::Parse(std::string_view whole, std::size_t splitWords) {
    // Both checks cover the whole line, its comment included.
    if (auto bad = hw::InvalidUtf8At(whole))
        throw ConsoleLineError("the line is not valid UTF-8 (byte " + std::to_string(*bad + 1) +
                               ")");
    if (auto control = ControlCharacterAt(whole))
        throw ConsoleLineError("the line holds a control character (" + CodeName(control->second) +
                               ") at byte " + std::to_string(control->first + 1));
    const std::string_view line = whole.substr(0, CommentAt(whole));
    ConsoleLine out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && IsSpace(line[i]))
            ++i;
        if (i >= n) break;
        std::string word;
        // Quotes and backslashes stay untouched in this last word.
        if (out.words_.size() == splitWords) {
            std::size_t end = n;
            while (end > i && IsSpace(line[end - 1]))
                --end;
            out.words_.emplace_back(line.substr(i, end - i));
            out.ends_.push_back(end);
            break;
        }
        if (line[i] == '"') {
            const std::size_t open = i++;
            while (i < n && line[i] != '"') {
                // The backslash is dropped and the next character kept, so `"a\"b"` reads as a"b.
                // An empty pair of quotes still makes a word.
                if (line[i] == '\\' && i + 1 < n) ++i;
                word += line[i++];
            }
            if (i >= n)
                throw ConsoleLineError("the quote at column " + std::to_string(open + 1) +
                                       " is not closed");
            ++i;
        } else {
            while (i < n && !IsSpace(line[i]))
                word += line[i++];
        }
        out.words_.push_back(std::move(word));
        // Kept in step with `words_`; for a quoted word the end lies past the closing quote.
        out.ends_.push_back(i);
    }
    out.text_ = std::string(line.substr(0, out.ends_.empty() ? 0 : out.ends_.back()));
    return out;
}

// The view points into `text_`, so it must not outlive this line.
std::string_view ConsoleLine::textAfter(std::size_t count) const {
    if (count >= words_.size()) return {};
    std::string_view rest = std::string_view(text_).substr(count == 0 ? 0 : ends_[count - 1]);
    while (!rest.empty() && IsSpace(rest.front()))
        rest.remove_prefix(1);
    return rest;
}

std::optional<std::int64_t> ConsoleLine::Whole(std::string_view word, std::int64_t min,
                                               std::int64_t max) {
    std::int64_t v = 0;
    const char* end = word.data() + word.size();
    // `from_chars` takes no leading space or '+' and reports overflow; comparing `at` with the end
    // refuses "12x".
    auto [at, error] = std::from_chars(word.data(), end, v);
    if (word.empty() || error != std::errc() || at != end || v < min || v > max)
        return std::nullopt;
    return v;
}

std::optional<double> ConsoleLine::Real(std::string_view word, double min, double max) {
    double v = 0.0;
    const char* end = word.data() + word.size();
    // This form reads "inf" and "nan" too. NaN would slip through both range tests, so `isfinite`
    // is needed.
    auto [at, error] = std::from_chars(word.data(), end, v, std::chars_format::general);
    if (word.empty() || error != std::errc() || at != end || !std::isfinite(v) || v < min ||
        v > max)
        return std::nullopt;
    return v;
}

}  // namespace haulway
