/*
 * Parses JSON into one shared, immutable document and gives out light views into it. Each view
 * holds the document's root and a pointer to its own value, so a nested node stays usable after
 * the node it came from is gone.
 */
#include "engine/platform/JsonNode.h"

#include "engine/core/JsonText.h"

namespace hw {
JsonNode JsonNode::Parse(std::string_view text, std::string* error) {
    try {
        // Checked as all outside JSON is (UTF-8, nesting, syntax, with the fault's
        // offset), then read again keeping the order of object keys.
        ParseJson(text, MaxDepth);
        auto root = std::make_shared<const Value>(Value::parse(text));
        // Taken before the root is moved into the node, which leaves the local pointer empty.
        const Value* value = root.get();
        return JsonNode(std::move(root), value);
    } catch (const JsonTextError& e) {
        if (error) *error = e.what();
        return {};
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return {};
    }
}

JsonNode JsonNode::operator[](const std::string& name) const {
    if (!value_ || !value_->is_object()) throw JsonReadError("no object to read '" + name + "' of");
    auto it = value_->find(name);
    if (it == value_->end()) throw JsonReadError("no field '" + name + "'");
    return JsonNode(root_, &*it);
}

JsonNode JsonNode::operator[](size_t index) const {
    if (!value_ || !(value_->is_array() || value_->is_object()) || index >= value_->size())
        throw JsonReadError("no element " + std::to_string(index));
    if (value_->is_array()) return JsonNode(root_, &(*value_)[index]);
    // Walks the keys in document order: for {"b":1,"a":2}, index 0 gives 1 and index 1 gives 2.
    auto it = value_->begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return JsonNode(root_, &*it);
}

int JsonNode::Count() const {
    if (!value_ || !(value_->is_array() || value_->is_object())) return -1;
    return static_cast<int>(value_->size());
}

std::string JsonNode::ToString() const {
    if (!value_) return {};
    // Compact, on one line; invalid UTF-8 is replaced instead of throwing. A null node gives empty
    // text, while a JSON null gives "null".
    return value_->dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string TrimChars(std::string_view text, std::string_view chars) {
    const size_t first = text.find_first_not_of(chars);
    // Text made up only of the given characters, or empty text, ends here.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(chars);
    // Trimming spaces from "  a b " finds 2 and 4, so three characters remain: "a b".
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimSpace(std::string_view text) {
    return TrimChars(text, " \t\n\r\f\v");
}

}  // namespace hw
