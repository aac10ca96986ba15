/*
 * Runs the game with a console script on its input and checks the JSON replies, stderr and the
 * exit code. Replies are picked either by a key they hold or by their place, which follows the
 * order of the script's lines. The exit code sums up the run: 0 when every line was accepted, 3
 * when a line was answered with an error, 2 when the options themselves were bad. Each test has
 * its own temporary data folder, so progress carries over only where two runs are given the same
 * one.
 */
#include <gtest/gtest.h>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;

namespace {

TEST(Console, FramesThenDumpReportsTheFrameAndExitsCleanly) {
    TempFolder work;
    auto run = RunGame("frames 600\ndump\nquit\n", "--data-dir " + (work / "data").string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("scene");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["frame"], 600);
    EXPECT_EQ(dumps[0]["scene"], "Menu");
    EXPECT_DOUBLE_EQ(dumps[0]["timeScale"].get<double>(), 1.0);
    // 600 frames at 60 a second make 10 s of game time; the tolerance only takes up the rounding
    // of the added steps.
    EXPECT_NEAR(dumps[0]["time"].get<double>(), 10.0, 1e-6);
}

TEST(Console, AnUnknownCommandIsAnsweredAndTheRunExits3) {
    TempFolder work;
    auto run = RunGame("frames 2\nfly away\n# a comment\ndump\n",
                       "--data-dir " + work.path().string(), work);
    EXPECT_EQ(run.exitCode, 3);
    // One error, for "fly away" alone: the line starting with # is passed over, not taken for an
    // unknown command.
    ASSERT_EQ(run.with("error").size(), 1u);
    EXPECT_EQ(run.with("frame").back()["frame"], 2);  // the run went on after the error
}

// A command the game adds (teleport) is answered as the console's own are: a usage line
// for a wrong call, its own error as a failure, and the run goes on.
TEST(Console, AGameCommandAnswersWrongCallsAndErrorsAsTheConsolesOwnDo) {
    TempFolder work;
    auto run = RunGame("teleport\nteleport LYON GENEVA\nteleport LYON\nframes 1\n",
                       "--data-dir " + work.path().string(), work);
    EXPECT_EQ(run.exitCode, 3);
    // One reply to each of the four lines, which is what lets the checks below go by index.
    ASSERT_EQ(run.replies.size(), 4u) << run.stderrText;
    EXPECT_EQ(run.replies[0], (nlohmann::json{{"error", "usage: teleport PATH"}}));
    EXPECT_EQ(run.replies[1], (nlohmann::json{{"error", "usage: teleport PATH"}}));
    EXPECT_EQ(run.replies[2], (nlohmann::json{{"error", "teleport: no object tagged Player"}}))
        << "the menu has no truck";
    EXPECT_EQ(run.replies[3]["frame"], 1);
}

TEST(Console, GetSetAndCallReachExposedFields) {
    TempFolder work;
    auto run = RunGame(
        "get - DataContainer.trucksData[1].price\n"
        "set - DataContainer.userCash 1500\n"
        "call - DataContainer.GetCash -200\n"
        "get - DataContainer.userCash\n"
        "get - DataContainer.nothing\n",
        "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.replies.size(), 5u);
    EXPECT_GT(run.replies[0]["value"].get<int>(), 0);
    EXPECT_EQ(run.replies[1]["value"], 1500);
    // GetCash adds its argument to the cash, so -200 takes away: 1500 - 200 = 1300.
    EXPECT_EQ(run.replies[3]["value"], 1300);
    EXPECT_TRUE(run.replies[4].contains("error"));
    // The unknown field in the last line is enough for a 3, although the four lines before it
    // succeed.
    EXPECT_EQ(run.exitCode, 3);
}

TEST(Console, FreshStartDumpShowsTheBuiltTruckTableReset) {
    TempFolder work;
    auto run = RunGame("dump\nquit\n", "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto data = run.with("data").at(0)["data"];
    EXPECT_EQ(data["userCash"], 900);
    ASSERT_GE(data["trucksData"].size(), 5u);
    for (size_t i = 0; i < data["trucksData"].size(); ++i) {
        auto& t = data["trucksData"][i];
        // Only the first truck of a new game is unlocked, while the upgrade levels below are 1 for
        // locked trucks as well.
        EXPECT_EQ(t["isUnlocked"], i == 0);
        EXPECT_EQ(t["upgData"]["engine"], 1);
        EXPECT_EQ(t["upgData"]["fuel"], 1);
        EXPECT_EQ(t["upgData"]["capacity"], 1);
        EXPECT_GT(t["speed"].get<double>(), 61.0);
    }
    // These keys only have to be present; their values are not compared here.
    for (const char* key :
         {"controlType", "lastTruck", "lastPos", "lastRot", "location", "loadGame", "tsd",
          "missions", "currentMission", "day", "dayTimer", "fuel", "health"})
        EXPECT_TRUE(data.contains(key)) << key;
    // Printed when no save was found and a new one is built. A start that finds a save prints
    // "[Load report]" instead, as the restart test expects.
    EXPECT_NE(run.stderrText.find("[Create report]"), std::string::npos);
}

TEST(Console, ProgressSurvivesARestartOfTheProgram) {
    TempFolder work;
    std::string args = "--data-dir " + work.path().string();
    // The changed cash has to reach the disk in this run, since the second process shares nothing
    // with it but the data folder.
    auto first = RunGame("set - DataContainer.userCash 4321\nscene Game\nquit\n", args, work);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    auto second = RunGame("get - DataContainer.userCash\n", args, work);
    EXPECT_NE(second.stderrText.find("[Load report]"), std::string::npos);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_EQ(second.replies.at(0)["value"], 4321);
}

TEST(Console, BadOptionsExit2) {
    TempFolder work;
    // The script is empty because a bad option ends the program before any command counts. Here
    // the value is not a number; below, the option is well formed but names no scene.
    auto run = RunGame("", "--frames lots", work);
    EXPECT_EQ(run.exitCode, 2);
    run = RunGame("", "--scene Nowhere --data-dir " + work.path().string(), work);
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
