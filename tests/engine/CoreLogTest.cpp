/*
 * Checks how log text is captured, rendered and shortened. A LogCapture collects what Info,
 * Warning and Error emit while it is in scope, with markup left untouched. ToTerminal and
 * StripMarkup read tags only when called on a string: one turns them into escape codes, the other
 * drops them. Excerpt limits text by bytes and reports the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace hw;

TEST(CoreLog, CaptureKeepsTextExactlyWithLevels) {
    LogCapture log;
    Log::Info("<color=green>Data saved</color> to GameData.dat");
    Log::Warning("careful: <b>bold</b>");
    // An empty message still makes a line.
    Log::Error("");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "<color=green>Data saved</color> to GameData.dat");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
    // Counts matching lines, not occurrences: the first text holds several a's, the second one,
    // the third none, giving 2.
    EXPECT_EQ(log.count("a"), 2);
    {
        LogCapture inner;  // captures nest: both see the line
        Log::Info("nested");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    EXPECT_TRUE(log.contains("nested"));
    log.clear();
    EXPECT_FALSE(log.contains("nested"));
}

TEST(CoreLog, TerminalRenderingOfMarkup) {
    struct Case {
        std::string in;
        std::string terminal;
        std::string plain;
    };
    // An accepted colour value that has no code of its own gives 39, the default foreground, and a
    // closing tag gives a full reset. Text that does not form a known tag stays as it is: in
    // "<<b>>" the outer brackets are literal and only the inner <b> is read.
    const std::vector<Case> cases = {
        {"<color=green>saved</color>", "\033[32msaved\033[0m", "saved"},
        {"<color=red>new file</color> made", "\033[31mnew file\033[0m made", "new file made"},
        {"<color=orange>loaded</color>", "\033[38;5;208mloaded\033[0m", "loaded"},
        {"<b>Bold</b> text", "\033[1mBold\033[0m text", "Bold text"},
        {"<color=#ff00ff>odd</color>", "\033[39modd\033[0m", "odd"},
        {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"<i>slanted</i>", "\033[3mslanted\033[0m", "slanted"},
        {"<<b>>", "<\033[1m>", "<>"},
        {"<bold> <color=> <color=red <b", "<bold> <color=> <color=red <b",
         "<bold> <color=> <color=red <b"},
        {"</color=red>x", "\033[0mx", "x"},
        {"<color=a-b>", "<color=a-b>", "<color=a-b>"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::ToTerminal(c.in), c.terminal) << c.in;
        EXPECT_EQ(Log::StripMarkup(c.in), c.plain) << c.in;
    }
}

// A tag from outside (a server's reply is logged) may be of any length: the markup is
// read in one pass, a megabyte-long tag as well as one that never closes.
TEST(CoreLog, AMegabyteTagIsReadInOnePass) {
    const std::string name(1 << 20, 'w');
    const std::string closed = "<color=" + name + ">x</color>";
    EXPECT_EQ(Log::ToTerminal(closed), "\033[39mx\033[0m");
    EXPECT_EQ(Log::StripMarkup(closed), "x");
    // The space ends the attempt at a colour tag, so its text stays literal, yet the <b> after it
    // must still be recognised.
    const std::string open = "<color=" + name + " <b>";
    EXPECT_EQ(Log::StripMarkup(open), "<color=" + name + " ");
    // Looking ahead to the end from each of these 100000 openings would take quadratic time.
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "<color=";
    EXPECT_EQ(Log::ToTerminal(many), many);
    LogCapture log;
    Log::Info(closed);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, closed) << "the log keeps the text as given";
}

// The literal with the two-byte character is split after \xa9 because the hex escape would
// otherwise take the f as a further digit. It has 8 bytes; the limit of 5 falls inside the
// character, so 4 are kept and 4 reported.
TEST(CoreLog, AnExcerptIsCutBetweenCharactersAndSaysHowMuchIsLeftOut) {
    EXPECT_EQ(Log::Excerpt("short", 10), "short");
    EXPECT_EQ(Log::Excerpt("0123456789abc", 10), "0123456789... (3 more bytes)");
    // "é" is two bytes; a cut inside it moves before it.
    EXPECT_EQ(Log::Excerpt("abcd\xc3\xa9"
                           "fg",
                           5),
              "abcd... (4 more bytes)");
    EXPECT_EQ(Log::Excerpt(std::string(1 << 20, 'x'), 0), "... (1048576 more bytes)");
}
