#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

// The script `scripts/lane-markers.txt` drives the truck at 60 past two lanes of
// markers, one metre to the left of their line: nothing is hit and nothing is lost.
TEST(LaneMarkerConsole, TheTruckDrivesAtSixtyPastARowOfMarkersOneMetreOffCentreUnharmed) {
    TempFolder work;
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    std::ifstream file(haulway::testing::SourceDir() + "/scripts/lane-markers.txt");
    std::stringstream script;
    script << file.rdbuf();
    ASSERT_FALSE(script.str().empty());
    auto run = RunGame(script.str(), "--data-dir " + (work / "data").string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    // The truck was put on the first and the last marker: they stand on one line.
    const auto markers = run.with("teleport");
    ASSERT_EQ(markers.size(), 2u);
    const double lineX = markers[0]["position"][0];
    const double firstZ = markers[0]["position"][2];
    const double lastZ = markers[1]["position"][2];
    EXPECT_NEAR(markers[1]["position"][0].get<double>(), lineX, 0.01);
    ASSERT_GT(lastZ - firstZ, 150.0);

    const auto dumps = run.with("truck");
    ASSERT_EQ(dumps.size(), 5u);
    int passedAtSpeed = 0;
    for (const json& d : dumps) {
        const json& truck = d["truck"];
        const double x = truck["position"][0], z = truck["position"][2];
        SCOPED_TRACE("at z = " + std::to_string(z));
        EXPECT_NEAR(lineX - x, 1.0, 0.1) << "one metre left of the markers' line";
        EXPECT_EQ(truck["healthCurrent"], 100.0);
        if (z > firstZ && z < lastZ && truck["speed"].get<double>() > 57.0) ++passedAtSpeed;
    }
    EXPECT_GE(passedAtSpeed, 3) << "held at 60 among the markers";
    const auto values = run.with("value");
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back()["value"], 0) << "no crash reported";
}

}  // namespace
