/*
 * Checks how one console line is turned into words and numbers, and which lines are refused.
 * Tables of raw text go through Parse, whose result is compared both as unquoted words and as the
 * text left as written after a given word. Refused lines must throw ConsoleLineError with the
 * place in its message. Whole and Real are tried apart from parsing, on single words with an
 * inclusive range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/ConsoleLine.h"

using haulway::ConsoleLine;
using haulway::ConsoleLineError;

namespace {

TEST(ConsoleLine, SplitsWordsQuotesAndComments) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        // Text expected after the first three words, quotes kept and comment dropped; compared
        // only for lines of more than three words.
        std::string afterTwo;
    };
    const Case cases[] = {
        {"frames 10", {"frames", "10"}, ""},
        {"  set  -  A.b   1500  # a comment", {"set", "-", "A.b", "1500"}, "1500"},
        {"click \"Canvas/Big Button\"", {"click", "Canvas/Big Button"}, ""},
        {"set - A.text \"a # b\" # c", {"set", "-", "A.text", "a # b"}, "\"a # b\""},
        {"set - A.rec {\"k\":\"#\"}", {"set", "-", "A.rec", "{\"k\":\"#\"}"}, "{\"k\":\"#\"}"},
        {"say \"a \\\" quote\"", {"say", "a \" quote"}, ""},
        {"# only a comment", {}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        ConsoleLine line = ConsoleLine::Parse(c.line);
        EXPECT_EQ(line.words(), c.words) << c.line;
        if (line.size() > 3) {
            EXPECT_EQ(line.textAfter(3), c.afterTwo) << c.line;
        }
    }
}

// `set`'s value is the rest of the line as written: a JSON list whose text ends in a
// space before its closing quote is one value, not an open quote.
TEST(ConsoleLine, AfterItsWordsTheRestIsOneWordAsWritten) {
    const ConsoleLine line = ConsoleLine::Parse("set - A.list  [\"a \", \"b\"]  # note", 3);
    EXPECT_EQ(line.words(), (std::vector<std::string>{"set", "-", "A.list", "[\"a \", \"b\"]"}));
    EXPECT_EQ(line.textAfter(3), "[\"a \", \"b\"]");
    // Without the count, the space ends the word at [" a, so the quote before the bracket opens a
    // new one that never closes.
    EXPECT_THROW(ConsoleLine::Parse("set - A.list [\"a \"]"), ConsoleLineError);
    EXPECT_EQ(ConsoleLine::Parse("set - A.list [\"a \"]", 3)[3], "[\"a \"]");
    // A line with fewer words than the count gets no empty word added.
    EXPECT_EQ(ConsoleLine::Parse("frames 2", 3).words(), (std::vector<std::string>{"frames", "2"}));
}

TEST(ConsoleLine, RefusesInvalidUtf8AndOpenQuotesWithTheirPlace) {
    // Places count from one, in bytes: in the second case the opening quote is byte 11 and the cut
    // sequence starts at 15. The NUL case splits its literal because \034 would be read as one
    // octal escape, and passes the length 34 because a plain C string would end at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"\xFF frames 1", "byte 1"},
        {"set - A.b \"caf\xC3\"", "byte 15"},  // a cut two-byte sequence
        {"get \xED\xA0\x80 x", "byte 5"},      // an encoded surrogate
        {"get \xC0\xAF", "byte 5"},            // an overlong slash
        {"click \"Canvas/Open", "quote at column 7"},
        // A NUL would cut the value short: "12" would be set.
        {std::string("set - DataContainer.userCash 12\0"
                     "34",
                     34),
         "(NUL) at byte 32"},
        {"set - A.text \"a\x1b[31mb\"", "(U+001B) at byte 16"},
        {"get - A.b\x7f", "(U+007F) at byte 10"},
        {"frames\r 1", "(U+000D) at byte 7"},
        {"set - A.text \"\xC2\x85\"", "(U+0085) at byte 15"},
    };
    for (const auto& [text, where] : cases) {
        try {
            ConsoleLine::Parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConsoleLineError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ConsoleLine::Parse("say \"caf\xC3\xA9\"")[1], "caf\xC3\xA9");
    // A tab is white space, and a line of a CR LF file ends in a carriage return.
    EXPECT_EQ(ConsoleLine::Parse("frames\t2\r").words(), (std::vector<std::string>{"frames", "2"}));
}

TEST(ConsoleLine, NumbersAreWholeWordsInTheirRange) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(ConsoleLine::Whole("600", 0, 1000), 600);
    EXPECT_EQ(ConsoleLine::Whole("-3", -5, 5), -3);
    // The last two fail differently: the first fits 64 bits but exceeds 1000, the second overflows
    // 64 bits.
    for (const char* bad : {"", "1e9x", "1e9", "1.5", "+4", " 4", "4 ", "0x10", "1001", "-1",
                            "9223372036854775807", "99999999999999999999"})
        EXPECT_FALSE(ConsoleLine::Whole(bad, 0, 1000)) << bad;
    EXPECT_EQ(ConsoleLine::Whole("9223372036854775807", 0, big), big);

    EXPECT_DOUBLE_EQ(*ConsoleLine::Real("2.5", 0, 10), 2.5);
    EXPECT_DOUBLE_EQ(*ConsoleLine::Real("1e1", 0, 10), 10.0);
    // 1e300 is a finite double above the range, while 1e400 is too large for a double.
    for (const char* bad : {"", "inf", "nan", "-inf", "1e300", "1e400", "2.5s", "-0.5", "x"})
        EXPECT_FALSE(ConsoleLine::Real(bad, 0, 10)) << bad;
}

}  // namespace
