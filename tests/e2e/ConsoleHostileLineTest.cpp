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

}  // namespace
