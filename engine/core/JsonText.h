#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hw {

// JSON text from outside the program (content files, stored settings, console lines,
// server replies) that cannot be used: the message names the byte offset of the fault.
class JsonTextError : public std::runtime_error {
  public:
    JsonTextError(const std::string& what, std::size_t offset)
        : std::runtime_error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

// Outside text nests no deeper than this: deeper nesting is refused before it is
// parsed, so that copying, printing or destroying a value never runs out of stack.
inline constexpr int MaxJsonDepth = 64;

// Parses JSON text. Invalid UTF-8, nesting deeper than `maxDepth`, numbers beyond a
// double and syntax errors raise JsonTextError with the offset and the line and
// column of the fault.
nlohmann::json ParseJson(std::string_view text, int maxDepth = MaxJsonDepth);

// The offset of the first byte that is not part of a well-formed UTF-8 sequence.
std::optional<std::size_t> InvalidUtf8At(std::string_view text);

// `offset` as "offset N (line L, column C)" of `text`.
std::string DescribeOffset(std::string_view text, std::size_t offset);

// A value as JSON text for a message: never throws, at most `limit` bytes.
std::string ShortJson(const nlohmann::json& value, std::size_t limit = 80);

}  // namespace hw
