// The speeding detector: the limit of 61, the ticket after more than 10 s, the
// count surviving a hidden sign, a replaced truck; and the zones in the world.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/drive/GameMaster.h"
#include "game/save/DataContainer.h"
#include "game/speed/SpeedLimitManager.h"
#include "game/truck/Teleport.h"
#include "game/widgets/Popup.h"
#include "tests/game/DriveFixture.h"
#include "tests/support/GameKit.h"

namespace haulway {
namespace {

// A game master with a truck whose speedometer reads what the test sets, and the
// sign with its detector. Frames of 0.25 s add up exactly.
struct SpeedLimitFixture : ::testing::Test {
    static constexpr double Frame = 0.25;
    haulway::testing::GameKit kit;
    hw::Engine& engine = kit.engine();
    GameMaster* gm = nullptr;
    hw::Rigidbody* body = nullptr;
    SpeedLimitManager* slm = nullptr;
    hw::Image* bar = nullptr;
    Popup* popup = nullptr;
    DataContainer& data = kit.record();

    void SetUp() override {
        data.userCash = 900;
        gm = &engine.createObject("GameMaster").addComponent<GameMaster>();
        body = &truck("Truck");
        gm->playerCar = &body->gameObject();
        hw::GameObject& pop = engine.createObject("Popup");
        popup = &pop.addComponent<Popup>();
        pop.setActive(false);
        gm->popUp = popup;
        hw::GameObject& sign = engine.createObject("SpeedLimit");
        bar = &sign.addComponent<hw::Image>("");
        sign.addComponent<hw::AudioSource>("speeding");
        sign.setActive(false);
        slm = &sign.addComponent<SpeedLimitManager>();
        slm->fillImage = bar;
        gm->speedLimitGO = &sign;
        gm->ApplySpeedLimit(true);
    }
    hw::Rigidbody& truck(const char* name) {
        hw::GameObject& t = engine.createObject(name);
        auto& b = t.addComponent<hw::Rigidbody>();
        b.setUseGravity(false);
        t.addComponent<hw::VehicleController>().setEnabled(false);
        return b;
    }
    // Sets the speedometer speed (3 x m/s) of `b`.
    static void drive(hw::Rigidbody& b, float speed) { b.setVelocity({0.f, 0.f, speed / 3.f}); }
    void frames(int n) { engine.stepFrames(n, Frame); }
};

TEST_F(SpeedLimitFixture, SixtyOneIsTooFastAndSixtyPointNineIsNot) {
    struct Case {
        float speed;
        bool speeding;
    } cases[] = {{61.f, true}, {60.9f, false}, {80.f, true}, {0.f, false}};
    for (const Case& c : cases) {
        drive(*body, c.speed);
        frames(1);
        EXPECT_EQ(slm->timer > 0.f, c.speeding) << c.speed;
        EXPECT_EQ(bar->fillAmount() > 0.f, c.speeding) << c.speed;
        drive(*body, 0.f);
        frames(1);
        EXPECT_EQ(slm->timer, 0.f);
    }
}

TEST_F(SpeedLimitFixture, TheTicketComesInTheFirstFramePastTenSecondsAndTheCountStartsOver) {
    drive(*body, 61.f);
    frames(40);  // exactly 10 s
    EXPECT_FLOAT_EQ(slm->timer, 10.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    EXPECT_EQ(data.userCash, 900);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    frames(1);
    EXPECT_EQ(data.userCash, 700);
    EXPECT_EQ(slm->timer, 0.f);
    EXPECT_EQ(bar->fillAmount(), 0.f);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->show);

    frames(40);
    EXPECT_EQ(data.userCash, 700) << "the next ticket needs another 10 s and a frame";
    frames(1);
    EXPECT_EQ(data.userCash, 500);
}

TEST_F(SpeedLimitFixture, OneFrameBelowTheLimitStartsTheCountAnew) {
    drive(*body, 70.f);
    frames(36);  // 9 s
    drive(*body, 60.9f);
    frames(1);
    drive(*body, 70.f);
    frames(36);
    EXPECT_EQ(data.userCash, 900);
    EXPECT_FLOAT_EQ(slm->timer, 9.f);
}

TEST_F(SpeedLimitFixture, AFineMayTakeTheCashBelowZeroAndTheDriveIsLost) {
    data.userCash = 150;
    gm->init = true;
    drive(*body, 70.f);
    frames(41);
    EXPECT_EQ(data.userCash, -50);
    frames(1);
    EXPECT_EQ(gm->state, GameMaster::GameState::LOSE);
}

TEST_F(SpeedLimitFixture, SpeedingBeforeTheSignWasHiddenCountsOnWhenItIsShownAgain) {
    drive(*body, 70.f);
    frames(20);  // 5 s
    gm->ApplySpeedLimit(false);
    frames(10);  // not counted, not reset: the detector is off
    EXPECT_FLOAT_EQ(slm->timer, 5.f);
    gm->ApplySpeedLimit(true);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f) << "the bar shows the count it kept";
    frames(21);
    EXPECT_EQ(data.userCash, 700);
}

TEST_F(SpeedLimitFixture, AReplacedTruckIsWatchedFromTheNextFrame) {
    drive(*body, 0.f);
    hw::Rigidbody& other = truck("NewTruck");
    drive(other, 70.f);
    gm->playerCar = &other.gameObject();
    frames(1);
    EXPECT_FLOAT_EQ(slm->timer, 0.25f);
    EXPECT_EQ(slm->cc.get(), other.gameObject().getComponent<hw::VehicleController>());
}

TEST_F(SpeedLimitFixture, ASignShownBeforeAnyTruckWatchesNothingUntilShownAgain) {
    gm->ApplySpeedLimit(false);
    gm->playerCar = nullptr;
    gm->ApplySpeedLimit(true);
    gm->playerCar = &body->gameObject();
    drive(*body, 70.f);
    frames(50);
    EXPECT_EQ(slm->timer, 0.f);
    EXPECT_EQ(data.userCash, 900);
    gm->ApplySpeedLimit(false);
    gm->ApplySpeedLimit(true);
    frames(1);
    EXPECT_GT(slm->timer, 0.f);
}

// The zones in the world: entering one puts the limit in force, leaving lifts it
// even inside a city, and the next piece entry decides again.
using SpeedZoneTest = testing::DriveFixture;

TEST_F(SpeedZoneTest, TheMostRecentSwitchWinsBetweenCityZoneAndTile) {
    driven();
    startDrive();
    engine->stepFrames(3);
    hw::GameObject& sign = *gm().speedLimitGO;
    EXPECT_TRUE(sign.activeSelf()) << "the start city puts the limit in force";

    auto teleport = [&](const char* path) {
        hw::Json reply = Teleport(*engine, path);
        ASSERT_FALSE(reply.contains("error")) << reply.dump();
        engine->stepFrames(3);
    };
    teleport("LYON/SchoolZone");
    EXPECT_TRUE(sign.activeSelf());
    teleport("LYON");  // out of the zone, still in the city
    EXPECT_FALSE(sign.activeSelf()) << "leaving a zone lifts the limit, city or not";

    // The works in the middle of the second tile of LYON-DIJON, against its open road.
    teleport("R01_T02/Lanes/Fwd0");
    EXPECT_FALSE(sign.activeSelf()) << "a tile without a limit";
    teleport("R01_T02/RoadWorks");
    EXPECT_TRUE(sign.activeSelf()) << "the works, entered after the tile";
}

// A real truck change destroys the truck the detector watched; the detector takes
// the new truck's speed from the next frame and fines it as it would the old one.
using SpeedLimitDriveTest = testing::DriveFixture;

TEST_F(SpeedLimitDriveTest, TheDetectorWatchesTheTruckThatReplacedTheOldOne) {
    driven();
    startDrive();
    gm().ApplySpeedLimit(true);
    auto& slm = *gm().speedLimitGO->getComponentInChildren<SpeedLimitManager>();
    engine->stepFrames(1);
    ASSERT_EQ(slm.cc.get(), gm().vehicle());
    hw::Handle<hw::GameObject> old = gm().playerCar;
    dc().lastTruck = 1;
    gm().ChangeTruck();
    ASSERT_FALSE(old);
    const int cash = dc().userCash;
    auto& body = *gm().playerCar->getComponent<hw::Rigidbody>();
    auto speed = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            body.setVelocity(gm().playerCar->transform().forward() * (70.f / 3.f));
            engine->stepFrames(1);
        }
    };
    speed(60);
    EXPECT_EQ(slm.cc.get(), gm().vehicle());
    EXPECT_GT(slm.timer, 0.8f) << "counting the new truck's speeding";
    slm.timer = 9.95f;
    speed(4);
    EXPECT_EQ(dc().userCash, cash - slm.penalty);
}

}  // namespace
}  // namespace haulway
