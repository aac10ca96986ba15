// A new game in each of the ten cities, driven straight ahead at full throttle for
// 20 s: out of the city by the road its spawn point faces, on the ground all the way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

struct Start {
    const char* city;
    int index;  // in the tiles master's pool
};

class CityStart : public ::testing::TestWithParam<Start> {};

TEST_P(CityStart, TwentySecondsAtFullThrottleStayOnTheGround) {
    const Start start = GetParam();
    TempFolder work;
    // A device that has driven before: no first-drive screens stop the clock.
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    std::string script = "frames 5\nclick Menu/Cities/" + std::string(start.city) +
                         "\nframes 30\ndump\n"
                         // The road is the subject: no traffic is let onto it.
                         "set - TrafficManager._spawnTimer 100000\n"
                         "input steer 0 throttle 1 brake 0\n";
    for (int s = 0; s < 20; ++s)
        script += "wait 1\ndump\n";
    script += "get TruckRescue TruckRescue.rescues\n";
    auto run = RunGame(script, "--seed 1 --data-dir " + work.path().string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto dumps = run.with("truck");
    ASSERT_EQ(dumps.size(), 21u);
    EXPECT_EQ(dumps.front()["world"]["activeCity"], start.index);

    const json& first = dumps.front()["truck"];
    ASSERT_TRUE(first["aboveGround"].is_number()) << "the truck starts over nothing";
    const double rest = first["aboveGround"].get<double>();
    for (size_t s = 1; s < dumps.size(); ++s) {
        const json& above = dumps[s]["truck"]["aboveGround"];
        ASSERT_TRUE(above.is_number()) << start.city << ": over nothing after " << s << " s";
        EXPECT_NEAR(above.get<double>(), rest, 1.0) << start.city << " after " << s << " s";
    }
    const json& last = dumps.back();
    const double dx =
        last["truck"]["position"][0].get<double>() - first["position"][0].get<double>();
    const double dz =
        last["truck"]["position"][2].get<double>() - first["position"][2].get<double>();
    const double moved = std::sqrt(dx * dx + dz * dz);
    std::printf("%s: %.0f m in 20 s, at %.0f, on tile %s\n", start.city, moved,
                last["truck"]["speed"].get<double>(), last["world"]["activeTile"].dump().c_str());
    EXPECT_GT(moved, 250.0) << start.city << ": it drove out of the city";
    EXPECT_FALSE(last["world"]["activeTile"].is_null()) << start.city << ": onto the road";
    EXPECT_EQ(last["truck"]["healthCurrent"], first["healthCurrent"])
        << start.city << ": it hit something on the way";
    const auto rescues = run.with("value");
    ASSERT_FALSE(rescues.empty());
    EXPECT_EQ(rescues.back()["value"], 0) << start.city;
}

INSTANTIATE_TEST_SUITE_P(Cities, CityStart,
                         ::testing::Values(Start{"LYON", 0}, Start{"GENEVA", 1}, Start{"DIJON", 2},
                                           Start{"BERN", 3}, Start{"ZURICH", 4}, Start{"MUNICH", 5},
                                           Start{"GRENOBLE", 6}, Start{"TURIN", 7},
                                           Start{"MILAN", 8}, Start{"NEWCITY", 9}),
                         [](const auto& info) { return std::string(info.param.city); });

}  // namespace
