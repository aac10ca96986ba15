/*
 * Turns floats into text and text into integers for the XML templates, and raises their errors
 * with the element's name and offset.
 */
#include "game/save/XmlBinding.h"

namespace haulway::xml_binding {

std::string FloatText(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "INF" : "-INF";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    // to_chars writes no terminating null, so the string is built from the range it filled.
    return std::string(buffer, end);
}

[[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) {
    throw SerializationError("XML element <" + std::string(node.name()) + "> at offset " +
                             std::to_string(node.offset_debug()) + ": " + what);
}

long long ParseInteger(const pugi::xml_node& node) {
    std::string_view text = node.text().get();
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check rejects trailing characters, as in "12x"; a number too large for long long
    // fails through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        Fail(node, "\"" + std::string(text) + "\" is not an integer");
    return v;
}

}  // namespace haulway::xml_binding
