/*
 * Checks the parser's refusals as well as its results: a fault must raise JsonTextError with the
 * byte offset and a readable text, and nesting beyond 64 levels is turned away. ShortJson, which
 * shortens a value's text, has to cope with bytes that are not UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"

using hw::JsonTextError;
using hw::ParseJson;

namespace {

TEST(JsonText, ParsesJsonAndNamesTheOffsetOfEachFault) {
    EXPECT_EQ(ParseJson("{\"a\": [1, 2.5, \"x\"]}")["a"][1], 2.5);
    struct Case {
        std::string text;
        std::size_t offset;
        const char* what;
    };
    // Offsets count from 0 but lines and columns from 1: x is the 16th character, offset 15, and
    // the seventh after the line break. In the bracket case the 65th bracket, at offset 64, is the
    // first too deep.
    const Case cases[] = {
        {"{\"a\": 1,\n \"b\": x}", 15, "line 2, column 7"},
        {"[1, 2", 5, "offset 5"},
        {"{\"name\": \"\xFF\"}", 10, "UTF-8"},
        {std::string(65, '[') + std::string(65, ']'), 64, "deeper than 64"},
        {"[1e400]", 0, "number overflow"},
    };
    for (const Case& c : cases) {
        try {
            ParseJson(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST(JsonText, DeepNestingIsRefusedWithoutRecursing) {
    // Far deeper than the stack would survive in a recursive copy, print or destroy.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_THROW(ParseJson(deep), JsonTextError);
    // Brackets inside strings do not count.
    const std::string quoted = "\"" + std::string(1000, '[') + "\"";
    EXPECT_EQ(ParseJson(quoted).get<std::string>().size(), 1000u);
    EXPECT_NO_THROW(ParseJson(std::string(64, '[') + std::string(64, ']')));
}

TEST(JsonText, ShortJsonNeverThrowsAndCutsOnACharacter) {
    nlohmann::json bad = std::string("\xFF\xFE");
    EXPECT_NO_THROW(hw::ShortJson(bad));
    nlohmann::json long_ = std::string(100, 'a') + "\xC3\xA9";
    // The limit counts the opening quote, so nine letters remain before the dots.
    std::string s = hw::ShortJson(long_, 10);
    EXPECT_EQ(s, "\"aaaaaaaaa...");
}

}  // namespace
