// Whole jobs through the real binary: taking one at a mission point, driving its
// road tile by tile to the delivery point, and continuing a saved job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/GameSession.h"

using haulway::testing::GameSession;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

// A device on which a drive was started before, so the first-drive screens stay closed.
std::string seasonedDevice(const TempFolder& work) {
    // An ofstream does not make missing folders, so the folder has to exist before the settings
    // file is opened in it.
    auto data = work / "data";
    std::filesystem::create_directories(data);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a game starts on the folder.
    std::ofstream(data / "settings.json") << R"({"FirstRun": 0})";
    // Both tests run on seed 7 and name the road they expect of the job they take (LYON-GENEVA for
    // Job0, LYON-DIJON for Job1), so another seed may need other expectations.
    return "--seed 7 --data-dir " + data.string();
}

// Returns a copy, so it may be given the temporary result of a `dump`. A dump without a mission
// makes at() throw, which fails the test.
json missionOf(const json& dump) {
    return dump.at("mission");
}

// The object path of a handle's "path:Component" text.
std::string objectPath(const json& handle) {
    const std::string text = handle.get<std::string>();
    // Without a colon, find() gives npos and substr() keeps the whole text.
    return text.substr(0, text.find(':'));
}

// Follows one job through successive dumps: offered, taken, on each road tile, in the destination
// city, delivered. The job and the cash read just after taking it are the reference for the
// distance and the reward checked later, so they must be read before the truck moves on.
TEST(MissionConsole, AJobTakenAtAPointIsDrivenTileByTileAndPaidOnDelivery) {
    TempFolder work;
    GameSession game(seasonedDevice(work), work);
    game.send("scene Game");
    game.send("frames 10");
    game.send("teleport LYON/Props/MissionPoint0/GetJobText");
    game.send("frames 5");
    json offered = game.send("dump");
    // Stops here with the whole dump printed, as missionOf() would otherwise throw without showing
    // it.
    ASSERT_TRUE(offered.contains("mission")) << offered;
    EXPECT_EQ(offered["state"]["timeScale"], 0.0) << "the offer screen stops the clock";
    EXPECT_EQ(offered["screens"], json::array({"SelectMissionScreen"}));
    EXPECT_EQ(missionOf(offered)["offeredAt"], "LYON/Props/MissionPoint0");

    ASSERT_EQ(game.send("click HUD/SelectMissionScreen/Job0/Take")["clicked"], true);
    game.send("frames 5");
    json taken = game.send("dump");
    const json job = missionOf(taken)["job"];
    const int cash = taken["data"]["userCash"];
    EXPECT_EQ(cash, offered["data"]["userCash"]) << "taking a job costs nothing";
    ASSERT_TRUE(missionOf(taken)["inMission"]);
    EXPECT_EQ(taken["state"]["timeScale"], 1.0) << "taking the job resumes the drive";
    EXPECT_EQ(missionOf(taken)["missionRoad"], "LYON-GENEVA");
    EXPECT_EQ(missionOf(taken)["panel"]["city"], "GENEVA");
    // The trailer is null when there is no job, which the end of the test relies on to see it
    // gone.
    ASSERT_FALSE(missionOf(taken)["trailer"].is_null());
    const std::string delivery = missionOf(taken)["deliveryPoint"];
    EXPECT_EQ(missionOf(taken)["job"]["active"], true);

    // The handles are walked in list order, which must run from the pick-up towards GENEVA for the
    // distance to fall at each step.
    const json tiles = game.send("get - TilesMaster.roads[0].tiles")["value"];
    ASSERT_GE(tiles.size(), 2u);
    float last = missionOf(taken)["remaining"];
    // Distances are in kilometres, so this allows ten metres.
    EXPECT_NEAR(last, job["distance"].get<float>(), 0.01f) << "from the pick-up point";
    for (const json& tile : tiles) {
        const std::string path = objectPath(tile);
        ASSERT_FALSE(game.send("teleport " + path + "/Lanes/Fwd5").contains("error")) << path;
        // The frames let the game catch up with the jump before the dump is read.
        game.send("frames 10");
        const json m = missionOf(game.send("dump"));
        const float remaining = m["remaining"];
        // Strictly less: a distance that stays the same from one tile to the next fails too.
        EXPECT_LT(remaining, last) << "on " << path;
        EXPECT_EQ(m["arrow"]["shown"], true);
        EXPECT_EQ(m["arrow"]["target"], objectPath(tiles.back()) + "/Front")
            << "on the road, the arrow points at its end in the destination";
        last = remaining;
    }
    game.send("teleport GENEVA/SpawnPoint");
    game.send("frames 5");
    const json inCity = missionOf(game.send("dump"));
    // `last` still holds the distance from the final tile, so entering the city must shorten it
    // again.
    EXPECT_LT(inCity["remaining"].get<float>(), last);
    // Once in the city the arrow leaves the end of the road and points at the delivery point
    // itself.
    EXPECT_EQ(inCity["arrow"]["target"], delivery);

    game.send("teleport " + delivery + "/GetJobText");
    game.send("frames 3");
    const json delivered = game.send("dump");
    EXPECT_FALSE(missionOf(delivered)["inMission"]);
    // An exact sum: any deduction or second payment would show here.
    EXPECT_EQ(delivered["data"]["userCash"], cash + job["reward"].get<int>())
        << "paid the reward, and no cargo damage on the way";
    EXPECT_TRUE(missionOf(delivered)["trailer"].is_null());
    EXPECT_EQ(missionOf(delivered)["panel"]["city"], "NO MISSION");
    EXPECT_EQ(game.send("get HUD/Popup/Message Text.text")["value"], "CARGO DELIVERED!");
    // The amount is printed without separators: a reward of 1250 would read "$ 1250".
    EXPECT_EQ(game.send("get HUD/Popup/Money Text.text")["value"],
              "$ " + std::to_string(job["reward"].get<int>()));
    EXPECT_EQ(game.finish(), 0);
}

// Two game processes share one data folder: the first takes a job, drives part of the road and
// saves, the second continues from the menu. The mission part of the first dump is then compared
// with that of the second.
TEST(MissionConsole, AJobSavedAndContinuedRunsAgainWithItsTrailerArrowAndDistance) {
    TempFolder work;
    const std::string device = seasonedDevice(work);
    // The dump follows Save while the pause screen is still up, before Menu leaves the drive, so
    // it describes the state that was saved.
    auto first = RunGame(
        "scene Game\nframes 10\n"
        "teleport LYON/Props/MissionPoint0/GetJobText\nframes 5\n"
        "click HUD/SelectMissionScreen/Job1/Take\nframes 5\n"
        "teleport R01_T00/Lanes/Fwd5\nframes 30\n"
        "teleport R01_T06/Lanes/Fwd5\nframes 60\n"
        "click HUD/PauseButton\nframes 1\n"
        "click HUD/PauseScreen/Save\nframes 1\n"
        "dump\n"
        "click HUD/PauseScreen/Menu\nframes 5\n",
        device, work);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const auto dumps = first.with("mission");
    // The script dumps once, so exactly one reply may carry a mission.
    ASSERT_EQ(dumps.size(), 1u);
    const json saved = dumps.front()["mission"];
    ASSERT_TRUE(saved["inMission"]);
    ASSERT_EQ(saved["missionRoad"], "LYON-DIJON");

    auto second = RunGame("frames 2\nclick Menu/Continue\nframes 30\ndump\n", device, work);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const auto again = second.with("mission");
    ASSERT_EQ(again.size(), 1u);
    const json m = again.front()["mission"];
    EXPECT_TRUE(m["inMission"]);
    EXPECT_EQ(m["slot"], saved["slot"]);
    EXPECT_EQ(m["job"], saved["job"]);
    EXPECT_EQ(m["missionRoad"], saved["missionRoad"]);
    EXPECT_EQ(m["inverse"], saved["inverse"]);
    // Equal handles alone would also pass if both were null, hence the check that follows.
    EXPECT_EQ(m["trailer"], saved["trailer"]);
    ASSERT_FALSE(m["trailer"].is_null());
    EXPECT_EQ(m["arrow"]["shown"], true);
    EXPECT_EQ(m["arrow"]["target"], saved["arrow"]["target"]);
    // The distance gets a tolerance, 0.001 km, while the other fields must match exactly.
    EXPECT_NEAR(m["remaining"].get<float>(), saved["remaining"].get<float>(), 0.001f)
        << "within a metre";
    EXPECT_EQ(m["panel"], saved["panel"]);
}

}  // namespace
