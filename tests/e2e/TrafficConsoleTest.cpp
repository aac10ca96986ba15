#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

namespace {

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

double Distance(const json& a, const json& b) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2.0);
    return std::sqrt(sum);
}

// A new game in LYON with a spawn every half second: `dump` shows the traffic that
// comes onto the road ahead of the truck, and the sphere riding 120 m ahead of it.
TEST(TrafficConsole, DumpShowsTheCarsAroundTheTruck) {
    TempFolder work;
    // A device that has driven before: no first-drive screens stop the clock.
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    auto run = RunGame(
        "frames 5\nclick Menu/Cities/LYON\nframes 30\n"
        "dump\nset - TrafficManager.spawnTime 0.5\nwait 6\ndump\nquit\n",
        "--seed 3 --data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("traffic");
    ASSERT_EQ(dumps.size(), 2u);
    const json& before = dumps[0]["traffic"];
    EXPECT_EQ(before["poolSize"], 12);
    EXPECT_TRUE(before["inCity"].get<bool>());
    EXPECT_EQ(before["sphere"]["radius"], 150.0);
    const json& after = dumps[1]["traffic"];
    ASSERT_FALSE(after["cars"].empty()) << after.dump();
    const json& truck = dumps[1]["truck"]["position"];
    for (const json& car : after["cars"]) {
        EXPECT_TRUE(car["name"].get<std::string>().starts_with("TrafficCar"));
        EXPECT_LT(Distance(car["position"], truck), 1.8 * 150.0 + 10.0) << car.dump();
        EXPECT_TRUE(car["curNode"].is_string()) << car.dump();
        EXPECT_GT(car["speed"].get<double>(), -0.01);
    }
    EXPECT_NEAR(Distance(after["sphere"]["centre"], truck), 120.0, 2.0);
    EXPECT_FALSE(after["lastSP"].empty());
    EXPECT_TRUE(after["activeCount"].is_number_integer());
    // The drive's tally: every car on the road was spawned, the most counted under town
    // rules is at least what stands there now (but for a car that came in this frame).
    const json& tally = after["tally"];
    EXPECT_GE(tally["spawns"].get<int>(), static_cast<int>(after["cars"].size()));
    EXPECT_GE(tally["carsOnRoad"]["town"]["most"].get<int>(),
              static_cast<int>(after["cars"].size()) - 1);
    EXPECT_GT(tally["carsOnRoad"]["town"]["mean"].get<double>(), 0.0);
    EXPECT_NEAR(tally["carsOnRoad"]["town"]["seconds"].get<double>(), 6.5, 0.6);
    EXPECT_EQ(tally["carsOnRoad"]["highway"]["seconds"], 0.0);
    EXPECT_EQ(tally["shownInAir"], 0);
    EXPECT_EQ(tally["redLightsPassed"], 0);
}

}  // namespace
