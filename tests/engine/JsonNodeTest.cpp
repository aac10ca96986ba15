// The JSON reader for server replies: values as their JSON text, counts,
// indexing objects in document order, failures for what is not there, and
// bounded nesting.
#include <gtest/gtest.h>

#include "engine/platform/JsonNode.h"

namespace hw {
namespace {

// Parses small documents with JsonNode::Parse and checks what they give as text, count, child or
// failure. A failed parse shows in two ways, a node that converts to false and a filled error
// string, while a bad lookup on a parsed node throws JsonReadError. The last test covers two
// trimming helpers, which take plain strings and need no node.
TEST(JsonNodeTest, AValueAsTextIsItsJsonTextStringsKeepTheirQuotes) {
    const JsonNode doc =
        JsonNode::Parse(R"({"s":"abc","n":200,"f":200.0,"no":false,"sno":"false","nul":null,)"
                        R"("q":"say \"hi\"","u":"\u00e9","o":{"b":1,"a":[true]}})");
    ASSERT_TRUE(doc);
    struct Case {
        const char* key;
        const char* text;
    };
    for (Case c : {Case{"s", R"("abc")"}, Case{"n", "200"}, Case{"f", "200.0"}, Case{"no", "false"},
                   Case{"sno", R"("false")"}, Case{"nul", "null"}, Case{"q", R"("say \"hi\"")"},
                   Case{"u", "\"\xc3\xa9\""}, Case{"o", R"({"b":1,"a":[true]})"}})
        EXPECT_EQ(doc[c.key].ToString(), c.text) << c.key;
}

TEST(JsonNodeTest, CountsIndexesAndMissingParts) {
    const JsonNode doc = JsonNode::Parse(R"({"list":[10,20,30],"obj":{"z":1,"a":2},"s":"x"})");
    EXPECT_EQ(doc.Count(), 3);
    EXPECT_EQ(doc["list"].Count(), 3);
    EXPECT_EQ(doc["obj"].Count(), 2);
    // A string has no children to count, so it gives -1 and not its length of 1.
    EXPECT_EQ(doc["s"].Count(), -1);
    EXPECT_EQ(doc["list"][1].ToString(), "20");
    EXPECT_EQ(doc["obj"][0].ToString(), "1") << "an object's values in document order";
    EXPECT_EQ(doc["obj"][1].ToString(), "2");
    EXPECT_THROW(doc["missing"], JsonReadError);
    EXPECT_THROW(doc["list"][3], JsonReadError);
    EXPECT_THROW(doc["s"]["x"], JsonReadError);
    EXPECT_THROW(doc["s"][0], JsonReadError);
}

TEST(JsonNodeTest, TextThatIsNoJsonOrNestsTooDeepIsRefusedWithAReason) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        std::string text;
        bool parses;
    };
    // Brackets inside quotes are text and add no nesting. "[1] [2]" fails because something
    // follows the first complete value.
    for (const Case& c :
         {Case{nested(JsonNode::MaxDepth), true}, Case{nested(JsonNode::MaxDepth + 1), false},
          Case{std::string(1'000'000, '['), false},
          Case{R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])", true},
          Case{"", false}, Case{"{\"a\":", false}, Case{"<html>", false},
          Case{"\"\xff\xfe\"", false}, Case{"[1] [2]", false}}) {
        std::string error;
        const JsonNode doc = JsonNode::Parse(c.text, &error);
        EXPECT_EQ(static_cast<bool>(doc), c.parses) << c.text.substr(0, 80);
        EXPECT_EQ(error.empty(), c.parses) << c.text.substr(0, 80);
    }
}

TEST(JsonNodeTest, TrimmingTakesOnlyTheEnds) {
    EXPECT_EQ(TrimChars(R"("abc")", "\""), "abc");
    // Two quotes go from each end, but the one between a and b stays.
    EXPECT_EQ(TrimChars(R"(""a"b"")", "\""), "a\"b");
    EXPECT_EQ(TrimChars(R"("")", "\""), "");
    EXPECT_EQ(TrimSpace(" \t200\r\n"), "200");
    EXPECT_EQ(TrimSpace("2 00"), "2 00");
}

}  // namespace
}  // namespace hw
