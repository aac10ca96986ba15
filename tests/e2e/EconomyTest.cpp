#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
