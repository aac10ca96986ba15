#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;

namespace {

// A device on which a drive was started before, so the first-drive screens stay closed.
std::string seasonedDevice(const TempFolder& work) {
    auto data = work / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"FirstRun": 0})";
    return "--data-dir " + data.string();
}

TEST(Economy, ATruckAndAnEngineUpgradeBoughtInTheGarageDriveTheNextGame) {
    TempFolder work;
    auto run = RunGame(
        "frames 2\n"
        "set - DataContainer.userCash 50000\n"
        "click Menu/Garage\nframes 1\n"
        "click Menu/GarageScreen/Next\nframes 1\n"
        "click Menu/GarageScreen/Buy\nframes 1\n"
        "click Menu/GarageScreen/Choose\nframes 1\n"
        "click Menu/GarageScreen/Upgrades\nframes 1\n"
        "click \"Menu/GarageScreen/UpgradePanel/Row ENGINE/Buy\"\nframes 1\n"
        "click Menu/GarageScreen/UpgradePanel/Close\nframes 1\n"
        "click Menu/GarageScreen/Back\nframes 1\n"
        "get - DataContainer.lastTruck\n"
        "get - DataContainer.trucksData[1]\n"
        "get - DataContainer.userCash\n"
        "click Menu/Cities/GENEVA\nframes 60\n"
        "get - GameMaster.playerCar\n",
        seasonedDevice(work), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto values = run.with("value");
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[1]["value"], 1);  // lastTruck: the bought truck is the one driven
    const auto& truck = values[2]["value"];
    EXPECT_EQ(truck["isUnlocked"], true);
    EXPECT_EQ(truck["upgData"]["engine"], 2);
    const int price = truck["price"];
    EXPECT_LT(values[3]["value"].get<int>(), 50000 - price);  // the truck and the upgrade were paid
    const std::string model = values[4]["value"];

    // After a restart of the program (the purchase is in the save file), the drive's vehicle
    // controller has the upgraded torque: accel x 100 x (1 + 0.05 x level).
    auto torque = RunGame(
        "frames 2\nclick Menu/Cities/GENEVA\nframes 60\n"
        "get " +
            model + " VehicleController.engineTorque\n",
        "--data-dir " + (work / "data").string(), work);
    ASSERT_EQ(torque.exitCode, 0) << torque.stderrText;
    const float accel = truck["accel"];
    EXPECT_NEAR(torque.with("value").at(0)["value"].get<double>(), accel * 100 * (1 + 0.05 * 2),
                0.5);
}

// Full throttle from the highway into GENEVA and out on the far side: through the
// village before the city, the city and the village after it the truck is too fast
// for 12 s, which costs exactly one ticket.
TEST(Economy, SpeedingThroughACityFor12SecondsCostsOneTicket) {
    TempFolder work;
    const std::string toSpeed = "wait 0.5\ndump\n";
    std::string script =
        "frames 2\nclick Menu/Cities/GENEVA\nframes 5\n"
        // The road to TURIN leaves GENEVA's south side: its first tile is a village,
        // the second a straight to run up on, heading north for the city.
        "teleport R08_T00/Lanes/Back0\nframes 3\n"
        "teleport R08_T01/Lanes/Back0\nframes 30\n"
        "dump\ninput steer 0 throttle 1 brake 0\n";
    for (int i = 0; i < 44; ++i)
        script += toSpeed;
    script += "get HUD/Popup/Message Text.text\nget HUD/Popup/Money Text.text\n";
    auto run = RunGame(script, seasonedDevice(work), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("speedLimit");
    ASSERT_EQ(dumps.size(), 45u);
    const int cash = dumps.front()["data"]["userCash"];

    // Find the 12 s of speeding: from the first dump at 61 or more under the limit.
    size_t first = dumps.size();
    bool sawCity = false;
    for (size_t i = 0; i < dumps.size(); ++i) {
        const auto& d = dumps[i];
        if (d["world"]["activeCity"] == 1) sawCity = true;
        if (first == dumps.size() && d["speedLimit"]["shown"] == true &&
            d["truck"]["speed"].get<double>() >= 61.0)
            first = i;
    }
    ASSERT_TRUE(sawCity) << "driving in from the road shows the city";
    ASSERT_LT(first + 24, dumps.size()) << "the truck must speed for 12 s under the limit";
    const double start = dumps[first]["state"]["time"];
    const auto& after = dumps[first + 24];  // 12 s later
    for (size_t i = first; i <= first + 24; ++i) {
        EXPECT_EQ(dumps[i]["speedLimit"]["shown"], true) << "dump " << i;
        EXPECT_GE(dumps[i]["truck"]["speed"].get<double>(), 61.0) << "dump " << i;
    }
    EXPECT_NEAR(after["state"]["time"].get<double>() - start, 12.0, 0.02);
    EXPECT_EQ(after["data"]["userCash"], cash - 200) << "exactly one ticket of 200";
    // The count started over at the ticket, so it stands near 2 s now.
    EXPECT_LT(after["speedLimit"]["timer"].get<double>(), 3.0);
    bool popupShown = false;
    for (size_t i = first; i <= first + 24; ++i) {
        const auto& screens = dumps[i]["screens"];
        popupShown |= std::find(screens.begin(), screens.end(), "Popup") != screens.end();
    }
    EXPECT_TRUE(popupShown);
    auto texts = run.with("value");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["value"], "SPEEDING TICKET");
    EXPECT_NE(texts[1]["value"].get<std::string>().find("200"), std::string::npos);
}

}  // namespace
