#include <gtest/gtest.h>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;

namespace {

// Lines a careless user or an attacker may type: each gets one error reply, the run
// goes on, and the game still saves on its way out.
TEST(ConsoleHostileLine, BadLinesAreAnsweredAndTheSaveOnExitStillHappens) {
    TempFolder work;
    const std::string args = "--data-dir " + work.path().string();
    const std::string deep(100000, '[');
    const std::string script =
        "set - DataContainer.userCash 4321\n"
        "\xFF frames 1\n"
        "get - DataContainer.\xFF\xFE\n"
        "click \"Canvas/Open\n"
        "set - DataContainer.userCash " +
        deep +
        "\n"
        "frames 9223372036854775807\n"
        "frames 1e9x\n"
        "frames -1\n"
        "wait inf\n"
        "wait 1e300\n"
        "wait nan\n"
        "frames\n"
        "frames 2\n"
        "quit\n";
    auto run = RunGame(script, args, work);
    ASSERT_EQ(run.exitCode, 3) << run.stderrText;
    auto errors = run.with("error");
    ASSERT_EQ(errors.size(), 11u) << run.stderrText;
    EXPECT_NE(errors[0]["error"].get<std::string>().find("UTF-8"), std::string::npos);
    EXPECT_NE(errors[3]["error"].get<std::string>().find("deeper"), std::string::npos);
    EXPECT_NE(errors[10]["error"].get<std::string>().find("usage: frames N"), std::string::npos);
    // None of the bad counts stepped a frame.
    auto frames = run.with("frame");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["frame"], 2);
    EXPECT_EQ(run.with("quit").size(), 1u);

    auto again = RunGame("get - DataContainer.userCash\n", args, work);
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_EQ(again.replies.at(0)["value"], 4321);
}

// A NUL or another control character inside a value, and an index no list reaches,
// are refused with where they are; the value in memory stays.
TEST(ConsoleHostileLine, ControlCharactersAndHugeIndicesAreRefusedWithTheirPlace) {
    TempFolder work;
    const std::string script = std::string(
                                   "set - DataContainer.userCash 12\0"
                                   "34\n",
                                   35) +
                               "set - DataContainer.trucksData[0].name \"A\x1b[2JB\"\n"
                               "set - DataContainer.trucksData[99999999999999999999].price 1\n"
                               "get - DataContainer.userCash\n";
    auto run = RunGame(script, "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 3) << run.stderrText;
    auto errors = run.with("error");
    ASSERT_EQ(errors.size(), 3u) << run.stderrText;
    EXPECT_EQ(errors[0]["error"], "the line holds a control character (NUL) at byte 32");
    EXPECT_EQ(errors[1]["error"], "the line holds a control character (U+001B) at byte 42");
    EXPECT_NE(errors[2]["error"].get<std::string>().find(
                  "trucksData[99999999999999999999] is out of range: trucksData has 5 elements "
                  "(0 to 4)"),
              std::string::npos)
        << errors[2].dump();
    EXPECT_EQ(run.with("value").at(0)["value"], 900);
}

}  // namespace
