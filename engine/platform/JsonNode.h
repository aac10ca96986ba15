#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/JsonText.h"

namespace hw {

// A key or an element that is not there, or a value of the wrong kind.
class JsonReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A read-only view of a JSON document from outside (a server reply): parse
// text, get a field by name, index an array, count elements, and a value's
// JSON text. Objects keep the order of their keys as they were written, so
// that indexing an object gives its values in document order.
class JsonNode {
  public:
    using Value = nlohmann::ordered_json;

    // Documents nested deeper than this are refused, as all JSON from outside is.
    static constexpr int MaxDepth = MaxJsonDepth;

    // Null node: false with `error` set when the text is not one JSON value.
    static JsonNode Parse(std::string_view text, std::string* error = nullptr);
    JsonNode() = default;

    explicit operator bool() const { return static_cast<bool>(value_); }

    // The field `name` of an object; throws JsonReadError when this is no
    // object or has no such field.
    JsonNode operator[](const std::string& name) const;
    // Element `index` of an array, or the index-th value of an object.
    JsonNode operator[](size_t index) const;
    // Elements of an array or fields of an object; -1 for anything else.
    int Count() const;
    // The value's JSON text: a string keeps its double quotes, numbers and
    // literals are bare; strings are written in JSON notation (quotes escaped).
    std::string ToString() const;

  private:
    JsonNode(std::shared_ptr<const Value> root, const Value* value)
        : root_(std::move(root)), value_(value) {}

    std::shared_ptr<const Value> root_;  // keeps the document alive
    const Value* value_ = nullptr;
};

// Trims `chars` from both ends of `text`.
std::string TrimChars(std::string_view text, std::string_view chars);
// Trims white space from both ends of `text`.
std::string TrimSpace(std::string_view text);

}  // namespace hw
