// The game master: spawning and configuring the truck, the first drive, pause,
// lose, save and continue, and the truck change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/driver/ConsoleDriver.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/TrailerWheels.h"
#include "game/ads/InterstitialAdManager.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/StoredRecords.h"
#include "game/sky/LightMaster.h"
#include "game/truck/Teleport.h"
#include "game/world/TilesMaster.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

using testing::DriveFixture;
using GameMasterTest = DriveFixture;

// Plays whole drives through the shared fixture and checks what the game master does to the clock,
// the truck, the screens and the game-data record. Tests that want the clock running call driven()
// before startDrive(); without it the first drive opens the settings and then the tutorial, with
// time stopped. The record behind dc() is the shared state: a test changes it, calls the game
// master or steps frames, then reads the truck through tc() and vc(). Tests about keeping a drive
// leave it, call startProgram() and start a second drive to see what came back.
TEST_F(GameMasterTest, FirstDriveStopsTheClockForSettingsAndTutorialOnce) {
    startDrive();
    EXPECT_TRUE(gm().playerCar);
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_TRUE(gm().settingScreen->activeSelf());
    EXPECT_FALSE(gm().tutorial->activeSelf()) << "one screen at a time, the settings first";
    EXPECT_TRUE(settings().has(SettingKeys::FirstRun));

    // Closing the settings opens the tutorial with the clock still stopped; closing
    // the tutorial starts it.
    gm().settingScreen->findChild("Ok")->getComponent<hw::Button>()->Click();
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_FALSE(gm().settingScreen->activeSelf());
    EXPECT_TRUE(gm().tutorial->activeSelf());
    gm().tutorial->findChild("Start")->getComponent<hw::Button>()->Click();
    EXPECT_EQ(timeScale(), 1.f);

    // The FirstRun key set by the first drive outlasts the program, so the second start skips both
    // screens and time runs from the beginning.
    startProgram();
    startDrive();
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(gm().settingScreen->activeSelf());
    EXPECT_FALSE(gm().tutorial->activeSelf());
}

TEST_F(GameMasterTest, NegativeCashLosesOnEveryFrame) {
    driven();
    startDrive();
    dc().userCash = -1;
    engine->stepFrames(1);
    EXPECT_EQ(gm().state, GameMaster::GameState::LOSE);
    EXPECT_TRUE(gm().loseScreen->activeSelf());
    EXPECT_EQ(timeScale(), 0.f);
    // The cash is still negative, so the loss is found again on these frames; finding it again
    // must neither leave LOSE nor start the clock.
    engine->stepFrames(10);
    EXPECT_EQ(gm().state, GameMaster::GameState::LOSE);
    EXPECT_EQ(timeScale(), 0.f);
}

TEST_F(GameMasterTest, AContinuedDriveStartsAtTheSavedPoseWithSavedFuelAndHealth) {
    driven();
    startDrive();
    // Reference for the distance check further down: the saved pose has to lie well away from the
    // spawn point.
    const hw::Vec3 spawn = gm().playerCar->transform().position();
    EXPECT_NEAR(tc().fuelCurrent, tc().fuelMax, 0.05f);  // full, less a few frames' burn
    EXPECT_EQ(tc().healthCurrent, tc().healthMax);

    // Drive a little, then save in memory with worn values; the menu writes the file.
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    // These frames under held input move the truck and burn fuel, so the worn values are set after
    // them, not before.
    engine->stepFrames(120);
    hw::ConsoleDriver::Of(*engine, "Player").release();
    tc().fuelCurrent = 50.f;
    tc().healthCurrent = 40.f;
    gm().SaveGame();
    // No frame runs between SaveGame and this read, so this is the pose that was saved.
    const hw::Vec3 saved = gm().playerCar->transform().position();
    // Without this distance, the match within 0.5 after the restart would also pass for a truck
    // that simply started at the spawn point.
    EXPECT_GT(glm::distance(saved, spawn), 5.f);
    gm().MenuClick();
    engine->stepFrames(2);

    startProgram();
    startDrive(2);
    EXPECT_TRUE(dc().loadGame);
    EXPECT_LT(glm::distance(gm().playerCar->transform().position(), saved), 0.5f);
    // The tolerance leaves room for the fuel burnt in the first frames of the continued drive.
    EXPECT_NEAR(tc().fuelCurrent, 50.f, 0.05f);
    EXPECT_FLOAT_EQ(tc().healthCurrent, 40.f);
    // The maximum comes from the truck table and not from the save: health returns as 40 under the
    // full maximum, instead of 40 becoming the new maximum.
    EXPECT_FLOAT_EQ(tc().healthMax, dc().trucksData[0].health);
}

// A drive saved with a job running comes back with that job's trailer behind the
// truck; a new game in the same program starts without one.
TEST_F(GameMasterTest, AContinuedDriveBringsBackTheRunningJobsTrailer) {
    // Looks up gm().playerCar on each call, so the same lambda searches the first truck before the
    // restart and the new one after it.
    auto shownTrailers = [&] {
        std::vector<TrailerMaster*> trailers;
        gm().playerCar->getComponentsInChildren<TrailerMaster>(trailers);
        return trailers;
    };
    driven();
    startDrive();
    // The job is written straight into the record instead of going through StartMission, so the
    // first drive has no trailer. The one found after the restart must therefore have been put
    // there from the saved currentMission and cargoType.
    dc().currentMission = 2;
    dc().missions[2].active = true;
    dc().missions[2].cargoType = "CHEMICALS";
    EXPECT_TRUE(shownTrailers().empty()) << "a new drive shows no trailer";
    gm().SaveGame();
    gm().MenuClick();
    engine->stepFrames(2);

    startProgram();
    startDrive(2);
    ASSERT_TRUE(dc().loadGame);
    const auto shown = shownTrailers();
    // Fatal on purpose, because front() on an empty vector is undefined.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front()->Carries("CHEMICALS"));
}

TEST_F(GameMasterTest, TorqueAndTankFollowTheTableAndTheLevelsWithoutCompounding) {
    driven();
    startDrive();
    auto& truck = dc().trucksData[static_cast<size_t>(dc().lastTruck)];
    // Each of the two, alone or again, gives the torque of the table and the level: the
    // specs do not take a bought engine level away, the upgrades do not compound.
    struct TorqueCase {
        float accel;
        int engine;
        float torque;
    };
    for (TorqueCase c : {TorqueCase{30.f, 1, 3150.f}, TorqueCase{30.f, 2, 3300.f},
                         TorqueCase{31.5f, 1, 3307.5f}, TorqueCase{31.5f, 4, 3780.f}}) {
        SCOPED_TRACE(::testing::Message() << "accel " << c.accel << ", level " << c.engine);
        truck.accel = c.accel;
        truck.upgData.engine = c.engine;
        vc().engineTorque = 0.f;
        gm().ApplySpecs();
        EXPECT_FLOAT_EQ(vc().engineTorque, c.torque) << "the specs alone";
        gm().ApplyUpgrades();
        gm().ApplyUpgrades();
        EXPECT_FLOAT_EQ(vc().engineTorque, c.torque) << "the upgrades twice after";
        gm().ApplySpecs();
        EXPECT_FLOAT_EQ(vc().engineTorque, c.torque) << "the specs after the upgrades";
    }
    EXPECT_FLOAT_EQ(vc().topSpeed, truck.speed);

    struct Case {
        int level;
        float tank;
    };
    // During the drive the tank changes size; the fuel in it stays.
    const float fuel = tc().fuelCurrent;
    for (Case c : {Case{1, 105.f}, Case{4, 120.f}}) {
        truck.upgData.fuel = c.level;
        gm().ApplyUpgrades();
        EXPECT_FLOAT_EQ(tc().fuelMax, c.tank) << "level " << c.level;
        EXPECT_FLOAT_EQ(tc().fuelCurrent, fuel);
    }
}

// During a drive an upgrade or a truck change keeps the fuel and the health the
// truck has, within the new maxima (a bigger tank adds empty room), and a continued
// drive's saved values do not come back either.
TEST_F(GameMasterTest, AChangeDuringTheDriveKeepsFuelAndHealthWithinTheNewMaxima) {
    enum class Change { Upgrade, Truck };
    // Two rows reach a limit. In "a weaker truck" health 150 exceeds the new maximum of 100 and is
    // cut to 100. In "a smaller tank" the old tank holds 100 + 3 * 5 = 115, so 112 fits, but the
    // new one holds 105 and the fuel is cut to 105. In the other rows the values fit and stay as
    // they were, even when the maximum grows to 160.
    struct Case {
        const char* what;
        Change change;
        bool saved;                      // continued from a save that holds other values
        int from, fromTank, to, toTank;  // truck and fuel level, before and after
        float fuel, health;              // in the truck before the change
        float fuelMax, healthMax, fuelAfter, healthAfter;
    } cases[] = {
        {"engine upgrade", Change::Upgrade, false, 0, 1, 0, 1, 20, 50, 105, 100, 20, 50},
        {"fuel upgrade", Change::Upgrade, false, 0, 1, 0, 3, 20, 50, 115, 100, 20, 50},
        {"upgrade of a continued drive", Change::Upgrade, true, 0, 1, 0, 1, 20, 50, 105, 100, 20,
         50},
        {"the same truck chosen again", Change::Truck, false, 0, 1, 0, 1, 20, 50, 105, 100, 20, 50},
        {"a sturdier truck", Change::Truck, false, 0, 1, 2, 1, 20, 50, 105, 160, 20, 50},
        {"a weaker truck", Change::Truck, false, 2, 1, 0, 1, 20, 150, 105, 100, 20, 100},
        {"a smaller tank", Change::Truck, false, 2, 3, 0, 1, 112, 90, 105, 100, 105, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProgram();
        driven();
        // The record is edited in the menu, before the drive starts, so that startDrive builds the
        // truck the row begins with.
        engine->loadSceneNow("Menu");
        for (TruckData& t : dc().trucksData)
            t.isUnlocked = true;
        dc().lastTruck = c.from;
        dc().trucksData[static_cast<size_t>(c.from)].upgData.fuel = c.fromTank;
        dc().loadGame = c.saved;
        // Saved values that differ from the fuel and health in the table. If a change took them
        // from the record again, the result would be 90 and 95 and the row would fail.
        dc().fuel = 90.f;
        dc().health = 95.f;
        startDrive();
        // Set after startDrive, which fills these two itself, from the record when the drive is a
        // continued one.
        tc().fuelCurrent = c.fuel;
        tc().healthCurrent = c.health;

        // ChangeTruck takes no argument and reads the choice from lastTruck, so the record has to
        // be changed first. In the upgrade rows the truck stays the same and at most the fuel
        // level differs.
        dc().lastTruck = c.to;
        dc().trucksData[static_cast<size_t>(c.to)].upgData.fuel = c.toTank;
        if (c.change == Change::Upgrade)
            gm().ApplyUpgrades();  // as a purchase in the garage does
        else
            gm().ChangeTruck();
        EXPECT_FLOAT_EQ(tc().fuelMax, c.fuelMax);
        EXPECT_FLOAT_EQ(tc().healthMax, c.healthMax);
        EXPECT_FLOAT_EQ(tc().fuelCurrent, c.fuelAfter);
        EXPECT_FLOAT_EQ(tc().healthCurrent, c.healthAfter);
    }
}

TEST_F(GameMasterTest, PauseTogglesAtHalfTimeScaleAndTheWheelPictureFollows) {
    driven();
    startDrive();
    struct Case {
        float before, after;
    };
    // The clock decides the direction: from 0.5 upwards the toggle stops it, below that it sets
    // full speed. So 0.5 goes to 0, while 0.3 goes to 1 and does not return to 0.3.
    for (Case c : {Case{1.f, 0.f}, Case{0.5f, 0.f}, Case{0.3f, 1.f}, Case{0.f, 1.f}}) {
        engine->time().timeScale = c.before;
        gm().PauseManager();
        EXPECT_EQ(timeScale(), c.after) << "from " << c.before;
        // The picture is empty while the clock is stopped and set again once it runs.
        EXPECT_EQ(player().steeringWheelPicture.empty(), c.after != 1.f);
    }
    // Ads are off (the switch reads 0): the toggles showed none.
    hw::NetworkReachability::Of(*engine).force(true);
    EXPECT_EQ(InterstitialAdManager::Instance()->showCalls(), 0);
    settings().set(SettingKeys::IsAds, 1);
    // The last row left the clock at 1, so these two calls pause and then resume. Two ads in total
    // means that both directions ask for one.
    gm().PauseManager();
    gm().PauseManager();
    EXPECT_EQ(InterstitialAdManager::Instance()->showCalls(), 2);
}

// What stops the drive's clock, step by step: the pause, the map and the loss each hold
// it for their own reason, it runs once all have let go, and a new drive lifts the pause
// and the loss that the last one left.
TEST_F(GameMasterTest, TheDrivesClockStandsWhileAnyReasonHoldsIt) {
    driven();
    startDrive();
    auto map = [this](bool open) {
        return [this, open] { engine->find("HUD/MapScreen")->setActive(open); };
    };
    auto toggle = [this] { gm().PauseManager(); };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> held;
    };
    const Step steps[] = {
        {"the drive runs", [] {}, {}},
        {"paused", toggle, {"pause"}},
        {"the map over the pause", map(true), {"pause", "map"}},
        {"the map closed: still paused", map(false), {"pause"}},
        {"resumed", toggle, {}},
        {"the map", map(true), {"map"}},
        {"a toggle under the map leaves it to the map", toggle, {"map"}},
        {"lost under the map", [this] { gm().LoseGame(); }, {"map", "scene"}},
        {"the map closed: still lost", map(false), {"scene"}},
        {"a toggle does not resume a lost drive", toggle, {"scene"}},
        {"a restart's new drive runs",
         [this] {
             gm().Restart();
             engine->stepFrames(6);
         },
         {}},
        {"paused again", toggle, {"pause"}},
        {"the pause stays through the menu",
         [this] {
             gm().MenuClick();
             engine->stepFrames(2);
         },
         {"pause"}},
        {"a new drive from the menu runs", [this] { startDrive(); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(engine->clock().reasons(), s.held);
        EXPECT_EQ(timeScale(), s.held.empty() ? 1.f : 0.f);
    }
    EXPECT_EQ(gm().state, GameMaster::GameState::PLAY);
}

TEST_F(GameMasterTest, ControlTypesSetTheTwoSwitches) {
    driven();
    startDrive();
    using C = DataContainer::ControlTypes;
    dc().controlType = C::WHEEL;
    gm().ApplyControlsType();
    EXPECT_FALSE(player().useTilt);
    EXPECT_TRUE(player().useSteeringWheel);
    // Tested after WHEEL, so the wheel switch is on beforehand and leaving it alone can be told
    // from clearing it. ARROW comes last and has to clear both.
    dc().controlType = C::GYRO;
    gm().ApplyControlsType();
    EXPECT_TRUE(player().useTilt);
    EXPECT_TRUE(player().useSteeringWheel) << "tilt leaves the wheel switch as it was";
    dc().controlType = C::ARROW;
    gm().ApplyControlsType();
    EXPECT_FALSE(player().useTilt);
    EXPECT_FALSE(player().useSteeringWheel);
}

TEST_F(GameMasterTest, ChangingTheTruckKeepsPoseCameraAndTheRunningJobsTrailer) {
    driven();
    startDrive();
    engine->stepFrames(30);
    dc().missions[1].cargoType = "CARS";
    ASSERT_TRUE(mm().StartMission(1));
    hw::GameObject* camera = engine->findWithTag("MainCamera");
    const hw::Vec3 pose = gm().playerCar->transform().position();
    const hw::Vec3 cameraAt = camera->transform().position();
    hw::Handle<hw::GameObject> old = gm().playerCar;

    dc().lastTruck = 2;
    gm().ChangeTruck();
    EXPECT_FALSE(old);
    ASSERT_TRUE(gm().playerCar);
    EXPECT_EQ(gm().playerCar->name(), kit->content().trucksContent[2].prefab.name);
    EXPECT_LT(glm::distance(gm().playerCar->transform().position(), pose), 1e-3f);
    EXPECT_LT(glm::distance(camera->transform().position(), cameraAt), 1e-3f);
    EXPECT_FLOAT_EQ(vc().topSpeed, dc().trucksData[2].speed);
    int shown = 0;
    for (hw::Transform* child : gm().playerCar->transform().children())
        if (auto* t = child->gameObject().getComponent<TrailerMaster>();
            t && child->gameObject().activeSelf()) {
            ++shown;
            EXPECT_TRUE(t->Carries("CARS"));
        }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(timeScale(), 1.f);
}

// Moved by hand (the console's teleport) at speed with a trailer on: both land where
// the truck is put, the trailer straight behind it, standing still on their wheels.
TEST_F(GameMasterTest, ATeleportedTruckBringsItsTrailerAlongAtRest) {
    driven();
    startDrive();
    dc().missions[0].cargoType = "FOOD";
    ASSERT_TRUE(mm().StartMission(0));
    // lastTruck is unchanged, so the same model is built again, this time with the running job's
    // trailer behind it. The trailer is looked up after this call because the old truck is gone.
    gm().ChangeTruck();
    std::vector<TrailerMaster*> trailers;
    gm().playerCar->getComponentsInChildren<TrailerMaster>(trailers);
    ASSERT_EQ(trailers.size(), 1u);
    hw::GameObject& trailer = trailers.front()->gameObject();
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    engine->stepFrames(60 * 6);
    // The truck must really be moving, or standing still after the teleport would prove nothing.
    ASSERT_GT(vc().speed(), 30.f);

    // The trailer's place in the truck's own frame, which stays comparable when the teleport
    // changes position and heading.
    const hw::Vec3 behind =
        gm().playerCar->transform().inverseTransformPoint(trailer.transform().position());
    // The input goes to zero before the move; throttle still held would drive the truck on during
    // the 60 frames below.
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 0.f, 0.f});
    ASSERT_FALSE(Teleport(*engine, "R00_T00/Lanes/Fwd5").contains("error"));
    engine->stepFrames(60);
    const hw::Transform& truck = gm().playerCar->transform();
    EXPECT_LT(vc().speed(), 1.f);
    // An up vector with y above 0.99 is within about 8 degrees of upright, so neither body has
    // tipped over.
    EXPECT_GT(truck.up().y, 0.99f);
    EXPECT_GT(trailer.transform().up().y, 0.99f);
    EXPECT_LT(glm::distance(truck.inverseTransformPoint(trailer.transform().position()), behind),
              0.2f);
    EXPECT_EQ(vc().groundedWheels(), static_cast<int>(vc().wheels().size()));
    auto& wheels = *trailer.getComponent<hw::TrailerWheels>();
    EXPECT_EQ(wheels.groundedWheels(), static_cast<int>(wheels.wheels().size()));
}

TEST_F(GameMasterTest, RestartResetsTheRecordAndStartsANewDriveInTheCity) {
    driven();
    startDrive();
    // Both values differ from those of a new game, so 900 and false below show that the record was
    // reset.
    dc().userCash = 12345;
    dc().loadGame = true;
    gm().Restart();
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    // Restart shows the loading screen at once, but the new drive needs these frames to come up.
    // The truck is then read through the new instance.
    engine->stepFrames(5);
    EXPECT_EQ(dc().userCash, 900);
    EXPECT_FALSE(dc().loadGame);
    ASSERT_TRUE(GameMaster::instance->playerCar);
    const hw::Transform& spawn = TilesMaster::instance->activeCity->spawnPoint->transform();
    EXPECT_LT(
        glm::distance(GameMaster::instance->playerCar->transform().position(), spawn.position()),
        1.f);
}

// The lose screen says why the drive was lost.
TEST_F(GameMasterTest, TheLoseScreenSaysWhyTheDriveWasLost) {
    // The amounts lie just past zero or well past it. The last row fails on all three counts and
    // must name the cash, which therefore comes before the other two reasons.
    struct Case {
        int cash;
        float fuel, health;
        const char* reason;
    } cases[] = {
        {-1, 50.f, 50.f, "OUT OF CASH"},
        {900, -0.01f, 50.f, "OUT OF FUEL"},
        {900, 50.f, -3.f, "TRUCK WRECKED"},
        {-200, -0.01f, -3.f, "OUT OF CASH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each row ends in a lost drive, so the next one starts from a fresh device.
        freshDevice();
        driven();
        startDrive();
        dc().userCash = c.cash;
        tc().fuelCurrent = c.fuel;
        tc().healthCurrent = c.health;
        engine->stepFrames(1);
        ASSERT_EQ(gm().state, GameMaster::GameState::LOSE);
        ASSERT_TRUE(gm().loseScreen->activeSelf());
        EXPECT_EQ(gm().loseReason->text, c.reason);
        // The text is a direct child of the lose screen and so appears and disappears with it.
        EXPECT_EQ(gm().loseReason->gameObject().transform().parent(),
                  &gm().loseScreen->transform());
    }
}

// A drive is kept whenever the player leaves it: for the menu, when the game is
// sent to the background (written to the file at once) and when it is closed.
// A lost drive is not kept.
TEST_F(GameMasterTest, LeavingADriveInAnyWayKeepsItForContinue) {
    // The trace prints the number of the case: 0 is Menu, 1 Background, 2 Quit and 3 MenuWhenLost.
    enum class Leave { Menu, Background, Quit, MenuWhenLost };
    for (Leave leave : {Leave::Menu, Leave::Background, Leave::Quit, Leave::MenuWhenLost}) {
        SCOPED_TRACE(static_cast<int>(leave));
        freshDevice();
        driven();
        startDrive();
        hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
        engine->stepFrames(120);
        hw::ConsoleDriver::Of(*engine, "Player").release();
        tc().fuelCurrent = 42.f;
        const hw::Vec3 left = gm().playerCar->transform().position();
        switch (leave) {
            case Leave::Menu:
                gm().MenuClick();
                engine->stepFrames(2);
                break;
            case Leave::Background: {
                // No frame is stepped after this call, so the file read below must have been
                // written inside it.
                engine->applicationPaused(true);
                // Written at once: a copy of the folder now holds the drive.
                auto read = DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(
                    (folder / DataContainer::FileName).string());
                EXPECT_TRUE(read.loadGame);
                EXPECT_NEAR(read.fuel, 42.f, 0.01f);
                break;
            }
            case Leave::Quit:
                engine->applicationQuit();
                break;
            case Leave::MenuWhenLost:
                // Health below zero takes effect on the next frame, so one is stepped to reach
                // LOSE before the menu is clicked.
                tc().healthCurrent = -1.f;
                engine->stepFrames(1);
                gm().MenuClick();
                engine->stepFrames(2);
                break;
        }
        startProgram();
        startDrive(2);
        if (leave == Leave::MenuWhenLost) {
            EXPECT_FALSE(dc().loadGame);
            // With no drive kept, there is no saved pose or fuel to compare.
            continue;
        }
        EXPECT_TRUE(dc().loadGame);
        EXPECT_LT(glm::distance(gm().playerCar->transform().position(), left), 0.5f);
        EXPECT_NEAR(tc().fuelCurrent, 42.f, 0.01f);
    }
}

// The light mode comes back with the drive; a new game starts with the lights off.
TEST_F(GameMasterTest, TheLightModeComesBackWithTheSavedDrive) {
    driven();
    startDrive();
    // Good for this program alone; after startProgram() the test goes through
    // LightMaster::instance again.
    LightMaster& lm = *LightMaster::instance;
    // Two steps from mode 0 reach mode 2, which differs from the mode a new game starts in.
    lm.ChangeLight();
    lm.ChangeLight();
    ASSERT_EQ(lm.active, 2);
    gm().SaveGame();
    gm().MenuClick();
    engine->stepFrames(2);

    startProgram();
    startDrive(2);
    ASSERT_TRUE(dc().loadGame);
    EXPECT_EQ(LightMaster::instance->active, 2);
    EXPECT_TRUE(LightMaster::instance->images[2]->activeSelf());
    // The picture of the off mode must go when that of mode 2 is shown, not remain beside it.
    EXPECT_FALSE(LightMaster::instance->images[0]->activeSelf());
    EXPECT_TRUE(LightMaster::instance->lights[2]->activeSelf());

    gm().Restart();
    engine->stepFrames(5);
    EXPECT_EQ(LightMaster::instance->active, 0);
}

}  // namespace
}  // namespace haulway
