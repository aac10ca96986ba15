#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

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
        // No traffic in the way of a truck at full throttle through the city.
        "set - TrafficManager.spawnTime 1000\ncall - TrafficManager.ClearTraffic\n"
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
    ASSERT_EQ(texts.size(), 3u) << "ClearTraffic's reply, then the popup's two texts";
    EXPECT_EQ(texts[1]["value"], "SPEEDING TICKET");
    EXPECT_NE(texts[2]["value"].get<std::string>().find("200"), std::string::npos);
}

// The value of the reply to the n-th `get` of a run.
json Value(const haulway::testing::GameRun& run, size_t n) {
    auto values = run.with("value");
    return n < values.size() ? values[n]["value"] : json();
}

TEST(Economy, AnEngineUpgradeDuringADriveCostsItsPriceAndLeavesTheFuelAsItWas) {
    TempFolder work;
    auto run = RunGame(
        "frames 2\nclick Menu/Cities/LYON\nframes 5\n"
        "click HUD/PauseButton\n"
        "set - TruckConditionMaster.fuelCurrent 20\n"
        "set - DataContainer.userCash 10000\n"
        "click HUD/PauseScreen/Garage\nframes 1\n"
        "click HUD/GarageScreen/Upgrades\nframes 1\n"
        "get HUD/GarageScreen/UpgradePanel UpgradesMaster.upgPrices\n"
        "click \"HUD/GarageScreen/UpgradePanel/Row ENGINE/Buy\"\nframes 1\n"
        "get - DataContainer.userCash\n"
        "get - TruckConditionMaster.fuelCurrent\n"
        "get - DataContainer.trucksData[0].upgData.engine\n",
        seasonedDevice(work), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // Replies 0 and 1 are the two sets.
    const int price = Value(run, 2)[1];
    EXPECT_EQ(Value(run, 3), 10000 - price);
    EXPECT_EQ(Value(run, 4), 20.0);
    EXPECT_EQ(Value(run, 5), 2);
}

TEST(Economy, ADriveLeftWithoutSaveGameContinuesWhereTheTruckWas) {
    TempFolder work;
    auto drive = RunGame(
        "frames 2\nclick Menu/Cities/GENEVA\nframes 5\n"
        "input steer 0 throttle 1 brake 0\nwait 4\n"
        "input steer 0 throttle 0 brake 1\nwait 4\n"
        "dump\nquit\n",
        seasonedDevice(work), work);
    ASSERT_EQ(drive.exitCode, 0) << drive.stderrText;
    const json left = drive.with("truck").at(0)["truck"];

    auto again =
        RunGame("frames 2\nclick Menu/Continue\nframes 60\ndump\n", seasonedDevice(work), work);
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_EQ(again.with("click").at(0)["clicked"], true) << again.with("click").at(0).dump();
    const json d = again.with("truck").at(0);
    EXPECT_EQ(d["state"]["scene"], "Game");
    const json back = d["truck"];
    double far = 0;
    for (int i = 0; i < 3; ++i)
        far += std::pow(back["position"][i].get<double>() - left["position"][i].get<double>(), 2);
    EXPECT_LT(std::sqrt(far), 0.5) << left.dump() << "\n" << back.dump();
    EXPECT_NEAR(back["fuelCurrent"].get<double>(), left["fuelCurrent"].get<double>(), 0.2);
}

TEST(Economy, APurchaseBeyondTheCashSaysNotEnoughCashWithThePrice) {
    TempFolder work;
    auto run = RunGame(
        "frames 2\nclick Menu/Garage\nframes 1\n"
        "click Menu/GarageScreen/Next\nframes 1\n"
        "click Menu/GarageScreen/Buy\n"
        "get Menu/Notices/Notice/Message Text.text\n"
        "get Menu/Notices/Notice/Detail Text.text\n"
        "get - DataContainer.trucksData[1].price\n"
        "get - DataContainer.userCash\n",
        seasonedDevice(work), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.with("click").back()["clicked"], false);
    EXPECT_EQ(Value(run, 0), "NOT ENOUGH CASH");
    EXPECT_EQ(Value(run, 1), "$ " + std::to_string(Value(run, 2).get<int>()));
    EXPECT_EQ(Value(run, 3), 900);
}

// Out of cash: the lose screen says so, RESTART asks first, the menu offers no
// Continue, and a new game asks before it starts the new career.
TEST(Economy, ALostCareerSaysWhyAndAsksBeforeItStartsOver) {
    TempFolder work;
    auto run = RunGame(
        "frames 2\nclick Menu/Cities/LYON\nframes 5\n"
        "set - DataContainer.userCash -1\nframes 1\n"
        "get HUD/LoseScreen/Reason Text.text\n"
        "click HUD/LoseScreen/Restart\ndump\n"
        "get HUD/ConfirmDialog/Box/Detail Text.text\n"
        "click HUD/ConfirmDialog/Box/No\n"
        "click HUD/LoseScreen/Menu\nframes 2\n"
        "click Menu/Continue\n"
        "click Menu/Cities/GENEVA\nframes 1\ndump\n"
        "click Menu/ConfirmDialog/Box/Yes\nframes 5\n"
        "get - DataContainer.userCash\ndump\n",
        seasonedDevice(work), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(Value(run, 1), "OUT OF CASH");  // reply 0 is the set
    const std::string lost = Value(run, 2);
    EXPECT_NE(lost.find("LOST"), std::string::npos) << lost;
    auto dumps = run.with("screens");
    ASSERT_EQ(dumps.size(), 3u);
    auto shows = [](const json& d, const char* name) {
        for (const auto& s : d["screens"])
            if (s == name) return true;
        return false;
    };
    EXPECT_TRUE(shows(dumps[0], "ConfirmDialog"));
    EXPECT_TRUE(shows(dumps[0], "LoseScreen"));
    auto clicks = run.with("click");
    ASSERT_EQ(clicks.size(), 7u);
    EXPECT_EQ(clicks[2]["clicked"], true) << "NO";
    EXPECT_EQ(clicks[4]["clicked"], false) << "Continue is off while the cash is below zero";
    EXPECT_EQ(clicks[6]["clicked"], true) << "YES";
    EXPECT_TRUE(shows(dumps[1], "ConfirmDialog"));
    EXPECT_EQ(dumps[1]["state"]["scene"], "Menu");
    EXPECT_EQ(Value(run, 3), 900);
    EXPECT_EQ(dumps[2]["state"]["scene"], "Game");
    EXPECT_EQ(dumps[2]["world"]["activeCity"], 1) << "GENEVA";
}

}  // namespace
