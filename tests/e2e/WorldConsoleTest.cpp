#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

// The world sections of every dump of a run, in order.
std::vector<json> worlds(const haulway::testing::GameRun& run) {
    std::vector<json> out;
    for (auto& r : run.with("world"))
        out.push_back(r["world"]);
    return out;
}

bool shows(const json& list, int index) {
    return std::find(list.begin(), list.end(), json(index)) != list.end();
}

// Drives the stand-in player body along the first road from LYON to GENEVA by
// teleports into the middle of its tiles, and reads the world after each entry,
// once the far tiles of an entered road have come out (two per frame).
TEST(WorldConsole, TheWorldIsReassembledAroundThePlayerAsItEntersPieces) {
    TempFolder work;
    // A device that has driven before: no first-drive screens stop the clock.
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    auto run = RunGame(
        "scene Game\nframes 10\ndump\n"
        "teleport R00_T00/Lanes/Fwd5\nframes 10\ndump\n"
        "teleport R00_T07/Lanes/Fwd5\nframes 3\ndump\n"
        "teleport R00_T14/Lanes/Fwd5\nframes 10\ndump\n"
        "teleport GENEVA\nframes 3\ndump\n"
        "get - TilesMaster.roads[0].tiles\n",
        "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto w = worlds(run);
    ASSERT_EQ(w.size(), 5u);

    // A new game starts in the chosen city (LYON), with the end tiles of its roads.
    EXPECT_EQ(w[0]["activeCity"], 0);
    EXPECT_TRUE(w[0]["activeTile"].is_null());
    EXPECT_EQ(w[0]["shownCities"], json::array({0}));
    EXPECT_GE(w[0]["shownTiles"].size(), 1u);

    // Tile 0 of the road: the whole road and its start city.
    EXPECT_TRUE(w[1]["activeCity"].is_null());
    ASSERT_FALSE(w[1]["activeTile"].is_null());
    EXPECT_EQ(w[1]["shownCities"], json::array({0}));
    EXPECT_EQ(w[1]["shownTiles"].size(), 15u);

    // An inner tile: no city, the road as it was laid out.
    EXPECT_TRUE(w[2]["shownCities"].empty());
    EXPECT_EQ(w[2]["shownTiles"], w[1]["shownTiles"]);
    EXPECT_NE(w[2]["activeTile"], w[1]["activeTile"]);

    // The last tile: the finish city appears against it.
    ASSERT_EQ(w[3]["shownCities"].size(), 1u);
    int geneva = w[3]["shownCities"][0];
    EXPECT_NE(geneva, 0);
    EXPECT_EQ(w[3]["shownTiles"].size(), 15u);

    // Into the city: it becomes the active piece, with its own road ends.
    EXPECT_EQ(w[4]["activeCity"], geneva);
    EXPECT_TRUE(w[4]["activeTile"].is_null());
    EXPECT_TRUE(shows(w[4]["shownTiles"], w[3]["activeTile"]));
}

TEST(WorldConsole, TeleportWithoutATargetIsAnError) {
    TempFolder work;
    auto run = RunGame("scene Game\nframes 3\nteleport Nowhere/AtAll\n",
                       "--data-dir " + work.path().string(), work);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.with("error").size(), 1u);
}

}  // namespace

namespace {

// A city's street lamps light up as the day turns dark and go out at dawn: their heads
// glow and their lights shine on the street.
TEST(WorldConsole, StreetLampsLightAtDuskAndGoOutAtDawn) {
    TempFolder work;
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    auto run = RunGame(
        "scene Game\nframes 10\n"
        "get LYON/Props/StreetLamps StreetLamps.lit\n"
        "get LYON/Props/StreetLamps/Lamp0/Head/Light LightSource.enabled\n"
        "set DayNight DayNight.toDay false\nset DayNight DayNight.colorTimer 20\nframes 2\n"
        "get LYON/Props/StreetLamps StreetLamps.lit\n"
        "get LYON/Props/StreetLamps/Lamp0/Head/Light LightSource.enabled\n"
        "get LYON/Props/StreetLamps/Lamp0/Head MeshRenderer.emission\n"
        "set DayNight DayNight.toDay true\nset DayNight DayNight.colorTimer 280\nframes 2\n"
        "get LYON/Props/StreetLamps StreetLamps.lit\n",
        "--data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // The replies of the gets, past those of the sets (which answer with the value set).
    const auto all = run.with("value");
    ASSERT_EQ(all.size(), 10u);
    const std::vector<json> values{all[0], all[1], all[4], all[5], all[6], all[9]};
    EXPECT_EQ(values[0]["value"], false);
    EXPECT_EQ(values[1]["value"], false);
    EXPECT_EQ(values[2]["value"], true);
    EXPECT_EQ(values[3]["value"], true);
    EXPECT_GT(values[4]["value"].get<double>(), 0.5);
    EXPECT_EQ(values[5]["value"], false);
}

}  // namespace
