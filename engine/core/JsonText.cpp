/*
 * Checks outside text before and while parsing it, and turns each failure into a JsonTextError
 * with a readable position. ParseJson runs the UTF-8 check first, then the depth check, and only
 * then the parser. ShortJson goes the other way, making values printable in messages.
 */
#include "engine/core/JsonText.h"

namespace hw {
namespace {

using Json = nlohmann::json;

// The offset of the first bracket that opens level maxDepth + 1, outside strings.
std::optional<std::size_t> TooDeepAt(std::string_view text, int maxDepth) {
    // Counts brackets without matching their kinds; mismatches are left to the parser. With
    // maxDepth 2, "[[[" gives offset 2.
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // A closer at depth 0 is ignored, since a negative depth would let later text nest too
            // deep.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> InvalidUtf8At(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        // C0, C1, F5 and above, and stray continuation bytes match no branch and are refused at
        // their own offset.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // no overlong forms
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // A second byte below 90 would encode a value under U+10000, which has a shorter form.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end is reported at its lead byte: 'a' E2 82 gives 1. This also
        // keeps the reads below in bounds.
        if (i + length > n) return i;
        if (s[i + 1] < low || s[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += length;
    }
    return std::nullopt;
}

std::string DescribeOffset(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "offset " + std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
           std::to_string(column) + ")";
}

Json ParseJson(std::string_view text, int maxDepth) {
    if (auto bad = InvalidUtf8At(text))
        throw JsonTextError("is not valid UTF-8 at " + DescribeOffset(text, *bad), *bad);
    if (auto deep = TooDeepAt(text, maxDepth))
        throw JsonTextError("nests deeper than " + std::to_string(maxDepth) + " levels at " +
                                DescribeOffset(text, *deep),
                            *deep);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The error's position counts the bytes read, the faulty one included.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string reason = e.what();
        // Drops the library's prefix with its own position, since DescribeOffset already gives
        // one. If the pattern is not found, the whole message stays.
        if (auto colon = reason.find(": ", reason.find("parse error")); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        throw JsonTextError("is not valid JSON at " + DescribeOffset(text, at) + ": " + reason, at);
    } catch (const Json::exception& e) {
        // A number too large for a double is the one fault reported without a position.
        std::string reason = e.what();
        if (auto bracket = reason.find("] "); bracket != std::string::npos)
            reason = reason.substr(bracket + 2);
        // With no position to report, the offset is 0.
        throw JsonTextError("is not usable JSON: " + reason, 0);
    }
}

std::string ShortJson(const Json& value, std::size_t limit) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    std::string s = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > limit) {
        s.resize(limit);
        // Cut on a character boundary.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
            s.pop_back();
        // The loop above stops at a lead byte, which without its continuation bytes would be
        // invalid, so it goes too.
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        s += "...";
    }
    return s;
}

}  // namespace hw
