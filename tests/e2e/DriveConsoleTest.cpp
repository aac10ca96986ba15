/*
 * Drives the truck through console scripts and judges the drive by comparing state dumps taken
 * along the way: position, speed, fuel, open screens and what has stopped the clock. Several tests
 * first write a settings file with FirstRun 0, because the first drive's screens hold the time
 * scale at 0 and the truck would not move; others leave it out to meet those screens. Where a
 * script needs a name that only the game knows, such as a button's path or the player's truck, a
 * first run asks for it and a second run uses it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

// The path of the menu's button for `city`, found in a `tree` reply.
std::string CityButton(const json& tree, const std::string& city) {
    for (const auto& o : tree["objects"]) {
        const auto& c = o["components"];
        // Other objects may have a path with the same ending, so only those carrying the
        // ChooseLocation component count.
        if (std::find(c.begin(), c.end(), json("ChooseLocation")) == c.end()) continue;
        const std::string path = o["path"];
        // The length check comes first because the sizes are unsigned and the subtraction would
        // wrap on a shorter path. For "Menu/Cities/GENEVA", 18 characters, and "GENEVA", 6, the
        // comparison starts at 12.
        if (path.size() >= city.size() &&
            path.compare(path.size() - city.size(), city.size(), city) == 0)
            return path;
    }
    // An empty path means no button was found; the caller has to check it before building a click
    // line from it.
    return {};
}

// From the menu: a new game in GENEVA, then 30 s of full throttle down its road.
TEST(DriveConsole, ANewGameFromTheMenuDrivesAndBurnsFuel) {
    TempFolder work;
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    auto menu = RunGame("frames 2\ntree\n", "--data-dir " + work.path().string(), work);
    ASSERT_EQ(menu.exitCode, 0) << menu.stderrText;
    auto trees = menu.with("objects");
    ASSERT_EQ(trees.size(), 1u);
    const std::string geneva = CityButton(trees[0], "GENEVA");
    ASSERT_FALSE(geneva.empty());

    // The first dump comes before the input line, so it is the state at rest that distance and
    // fuel are measured from.
    auto run = RunGame("frames 2\nclick " + geneva +
                           "\nframes 5\ndump\ninput steer 0 throttle 1 brake 0\nwait 30\ndump\n",
                       "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.with("click").at(0)["clicked"], true);
    auto dumps = run.with("truck");
    ASSERT_EQ(dumps.size(), 2u);
    const json& a = dumps[0];
    const json& b = dumps[1];
    EXPECT_EQ(a["state"]["scene"], "Game");
    EXPECT_EQ(a["world"]["activeCity"], 1) << "GENEVA is city 1";
    EXPECT_EQ(b["state"]["timeScale"], 1.0);

    const json &ta = a["truck"], &tb = b["truck"];
    // Distance over the ground, from x and z only; a rise or drop of the road does not count.
    const double dx = tb["position"][0].get<double>() - ta["position"][0].get<double>();
    const double dz = tb["position"][2].get<double>() - ta["position"][2].get<double>();
    const double moved = std::sqrt(dx * dx + dz * dz);
    std::printf("moved %.0f m in 30 s, speed %.1f, fuel %.3f -> %.3f\n", moved,
                tb["speed"].get<double>(), ta["fuelCurrent"].get<double>(),
                tb["fuelCurrent"].get<double>());
    EXPECT_GT(moved, 300.0);
    EXPECT_GT(tb["speed"].get<double>(), 0.0);
    // Fuel is checked against the game's own clock, not a flat 30 s, so a frame more or less does
    // not matter. At 0.125 a second, 30 s burn 3.75.
    const double seconds = b["state"]["time"].get<double>() - a["state"]["time"].get<double>();
    EXPECT_NEAR(ta["fuelCurrent"].get<double>() - tb["fuelCurrent"].get<double>(), 0.125 * seconds,
                1e-3);
    EXPECT_NEAR(seconds, 30.0, 0.05);
    EXPECT_EQ(tb["fuelMax"], 105.0);
}

TEST(DriveConsole, BadInputValuesAreRefusedWithAMessage) {
    TempFolder work;
    auto run = RunGame(
        "input steer 2 throttle 1 brake 0\ninput steer 0 throttle x brake 0\n"
        "input steer -1 throttle 0.5 brake 0\n",
        "--data-dir " + work.path().string(), work);
    auto errors = run.with("error");
    // A steer of 2 is out of range and a throttle of x is no number. The third line, with steer at
    // its limit of -1, is accepted.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0]["error"].get<std::string>().find("steer"), std::string::npos);
    EXPECT_NE(errors[1]["error"].get<std::string>().find("throttle"), std::string::npos);
    // Only an accepted line gives an input reply, so a single one shows that the refused lines
    // were not taken in part.
    auto inputs = run.with("input");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0]["input"]["steer"], -1.0);
}

// The console's `input` sits the console's driver in the player's truck, over the
// keys, until `input release` hands the truck back to the player.
TEST(DriveConsole, InputDrivesThroughTheConsoleDriverUntilReleased) {
    TempFolder work;
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    const std::string args = "--data-dir " + work.path().string();
    // Asks for the truck's name so the gets below can address it. This relies on the same scene
    // giving the truck the same name in the next run.
    auto first = RunGame("scene Game\nframes 10\nget - GameMaster.playerCar\n", args, work);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const std::string truck = first.with("value").at(0)["value"];

    // Up is held from before the input line until the end. The console asks for throttle 0 and the
    // key for 1, so the throttle tells which of the two is driving. The three frames after each
    // change give it time to reach the truck.
    auto run = RunGame(
        "scene Game\nframes 10\nkey down Up\ninput steer 0.5 throttle 0 brake 1\n"
        "frames 3\nget " +
            truck +
            " VehicleController.driver\n"
            "get " +
            truck +
            " VehicleController.throttle\n"
            "get " +
            truck +
            " VehicleController.steer\n"
            "input release\nframes 3\nget " +
            truck +
            " VehicleController.driver\n"
            "get " +
            truck + " VehicleController.throttle\n",
        args, work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto values = run.with("value");
    // In script order: driver, throttle and steer under the console, then driver and throttle
    // after the release.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0]["value"], "ConsoleDriver:ConsoleDriver");
    EXPECT_EQ(values[1]["value"], 0.0) << "the held Up key does not reach the truck";
    EXPECT_EQ(values[2]["value"], 0.5);
    EXPECT_EQ(values[3]["value"], "PlayerDriver:PlayerDriver") << "handed back to the player";
    EXPECT_EQ(values[4]["value"], 1.0) << "the Up key drives again";
    EXPECT_EQ(run.with("input").back()["input"], "released");
}

// A first drive shows its screens in the dump, and pausing shows the pause screen.
TEST(DriveConsole, ScreensOfTheFirstDriveAndThePause) {
    // No settings file is written, so the game takes this for a first drive.
    TempFolder work;
    // The dumps follow the clicks with no frame in between, so a click has to change the screens
    // at once and not on a later update.
    auto run = RunGame(
        "scene Game\nframes 5\ndump\nclick HUD/SettingsScreen/Ok\ndump\n"
        "click HUD/TutorialScreen/Start\nclick HUD/PauseButton\ndump\n",
        "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("screens");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["screens"], json::array({"SettingsScreen"})) << "one at a time";
    EXPECT_EQ(dumps[0]["state"]["timeScale"], 0.0);
    EXPECT_EQ(dumps[1]["screens"], json::array({"TutorialScreen"}));
    EXPECT_EQ(dumps[1]["state"]["timeScale"], 0.0);
    EXPECT_EQ(dumps[2]["screens"], json::array({"PauseScreen"}));
    EXPECT_EQ(dumps[2]["state"]["timeScale"], 0.0);
}

// The console's `key` presses Esc and M as a keyboard would: the pause and the map.
TEST(DriveConsole, EscAndMFromTheConsolePauseAndOpenTheMap) {
    TempFolder work;
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    // The first Escape pauses and the second resumes, and only then does M open the map. Each key
    // is held for a frame before it is let go, so that an update sees it down.
    auto run = RunGame(
        "scene Game\nframes 10\nkey down Escape\nframes 1\nkey up Escape\nframes 1\ndump\n"
        "key down Escape\nframes 1\nkey up Escape\nkey down M\nframes 1\nkey up M\n"
        "frames 1\ndump\n",
        "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("screens");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["screens"], json::array({"PauseScreen"}));
    EXPECT_EQ(dumps[0]["state"]["timeScale"], 0.0);
    EXPECT_EQ(dumps[0]["stoppedBy"], json::array({"pause"}));
    EXPECT_EQ(dumps[1]["screens"], json::array({"MapScreen"}));
    EXPECT_EQ(dumps[1]["state"]["timeScale"], 0.0) << "the map stops the drive";
    // The map alone: had the second Escape not lifted the pause, "pause" would still be listed.
    EXPECT_EQ(dumps[1]["stoppedBy"], json::array({"map"}));
}

// The demo that `scripts/play` runs without a display, on a device that never drove:
// it closes the first drive's screens, drives off and stops.
TEST(DriveConsole, TheHeadlessDemoDrivesOffAndStopsOnAFreshDevice) {
    TempFolder work;
    // Reads the script that is really shipped, so a change to it is tested here too. A missing
    // file gives an empty text, which the check below catches.
    std::ifstream file(haulway::testing::SourceDir() + "/scripts/demo.txt");
    std::stringstream demo;
    demo << file.rdbuf();
    ASSERT_FALSE(demo.str().empty());
    auto run = RunGame(demo.str(), "--data-dir " + (work / "data").string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("truck");
    // Tied to the script, which has to dump three times: before driving off, at speed and after
    // braking.
    ASSERT_EQ(dumps.size(), 3u);
    for (const auto& d : dumps)
        EXPECT_TRUE(d["screens"].empty()) << "nothing stands in the way of the drive";
    const auto& start = dumps[0]["truck"];
    const auto& fast = dumps[1]["truck"];
    const auto& stopped = dumps[2]["truck"];
    const double dz = fast["position"][2].get<double>() - start["position"][2].get<double>();
    // Only z is compared, and without its sign, so the truck may head either way along that axis.
    EXPECT_GT(std::abs(dz), 100.0);
    EXPECT_GT(fast["speed"].get<double>(), 60.0);
    // Nearly at rest is enough; a small remaining speed is allowed.
    EXPECT_LT(stopped["speed"].get<double>(), 5.0);
}

}  // namespace
