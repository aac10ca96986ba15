// Fuel and health during a drive: burn, loss, refuel and repair, crashes,
// station offers and the flashing bar.
#include <gtest/gtest.h>

#include <vector>

#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiBuilder.h"
#include "game/jobs/TrailerMaster.h"
#include "game/truck/GasRepairStation.h"
#include "game/widgets/FlashBar.h"
#include "game/widgets/Popup.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

// Runs a started drive against the truck's fuel, health and cash rules. SetUp brings up the shared
// fixture and starts the drive, so a test begins with a truck already in play. A test then writes
// fuel, health or cash directly, calls a method such as Refuel, Repair or Crash or moves objects
// in the scene, and steps frames before it reads the result. Timed effects depend on those frames:
// filling, burning, the crash cooldown and the flashing bar all advance with stepped time. The
// tolerances absorb the small burn that goes on meanwhile.
struct TruckConditionTest : testing::DriveFixture {
    void SetUp() override {
        DriveFixture::SetUp();
        driven();
        startDrive();
    }
    // Turns seconds into whole frames at 60 a second. The added half rounds to nearest, so a
    // product like 53.9999 for 0.9 s still gives 54 frames instead of losing one to the cast.
    void step(float seconds) { engine->stepFrames(static_cast<int>(seconds * 60.f + 0.5f)); }
};

TEST_F(TruckConditionTest, FuelBurnsAnEighthPerSecondOfGameTimeAndStopsWhilePaused) {
    tc().fuelCurrent = 100.f;
    step(8.f);
    // 8 s at 0.125 a second burn 1 unit, so 100 becomes 99.
    EXPECT_NEAR(tc().fuelCurrent, 99.f, 1e-3f);
    gm().PauseManager();
    step(8.f);
    EXPECT_NEAR(tc().fuelCurrent, 99.f, 1e-3f);
}

TEST_F(TruckConditionTest, AnEmptyTankLosesOnlyBelowZero) {
    tc().fuelCurrent = 0.125f / 60.f;  // exactly 0 after the next frame
    engine->stepFrames(1);
    EXPECT_FLOAT_EQ(tc().fuelCurrent, 0.f);
    // Zero itself still plays on; the loss needs a value strictly below it, which the second
    // frame's burn brings.
    EXPECT_EQ(gm().state, GameMaster::GameState::PLAY);
    engine->stepFrames(1);
    EXPECT_LT(tc().fuelCurrent, 0.f);
    EXPECT_EQ(gm().state, GameMaster::GameState::LOSE);
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_TRUE(gm().loseScreen->activeSelf());
}

TEST_F(TruckConditionTest, RefuelChargesOnceAndFillsInStepsOfFive) {
    tc().fuelMax = 105.f;
    tc().fuelCurrent = 103.f;
    dc().userCash = 2000;
    gm().refillLabel->setActive(true);
    tc().Refuel();
    EXPECT_EQ(dc().userCash, 500);
    EXPECT_FALSE(gm().refillLabel->activeSelf());
    tc().fuelCurrent = 103.f;  // hold the burn out of the sum
    // Long enough for the first fill step at 0.2 s and too short for a second. 103 + 5 would be
    // 108, so the result shows the clamp at 105; the 0.03 burnt in 0.25 s fits the tolerance.
    step(0.25f);
    EXPECT_NEAR(tc().fuelCurrent, 105.f, 0.05f) << "the step stops at the maximum";
    // A filling still running would top the tank up again; with it finished, a further second of
    // burn leaves about 0.125 missing.
    step(1.f);
    EXPECT_LT(tc().fuelCurrent, 105.f) << "one step and done";

    // Full or short of cash: nothing is charged.
    tc().Refuel();
    // The 500 left is less than the 1500 the first refuel took.
    EXPECT_EQ(dc().userCash, 500);
    tc().healthCurrent = 10.f;
    // Both sides of the repair price: 999 is refused with the cash untouched, 1000 is accepted and
    // leaves exactly 0.
    dc().userCash = 999;
    tc().Repair();
    EXPECT_EQ(dc().userCash, 999);
    dc().userCash = 1000;
    tc().Repair();
    EXPECT_EQ(dc().userCash, 0);
    // 0.9 s lies midway between the fourth step at 0.8 s and a fifth at 1.0 s, so a frame of drift
    // cannot change the count: 10 + 4 * 5 = 30.
    step(0.9f);  // four steps of 0.2 s
    EXPECT_NEAR(tc().healthCurrent, 30.f, 0.01f);
}

// A refuel or a repair fills up to the maximum and never past it, even when the
// last step of 5 would overshoot.
TEST_F(TruckConditionTest, RefuelAndRepairStopAtTheMaximum) {
    // Member pointers let one loop body check fuel and health alike. From 81 the steps give 86,
    // 91, 96 and then 101, which must be held at 100.
    struct Case {
        const char* what;
        float TruckConditionMaster::*current;
        float TruckConditionMaster::*maximum;
        void (TruckConditionMaster::*pay)();
        float max, from;
    } cases[] = {
        {"fuel", &TruckConditionMaster::fuelCurrent, &TruckConditionMaster::fuelMax,
         &TruckConditionMaster::Refuel, 105.f, 104.5f},
        {"health", &TruckConditionMaster::healthCurrent, &TruckConditionMaster::healthMax,
         &TruckConditionMaster::Repair, 100.f, 96.9f},
        {"health, several steps", &TruckConditionMaster::healthCurrent,
         &TruckConditionMaster::healthMax, &TruckConditionMaster::Repair, 100.f, 81.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dc().userCash = 5000;
        tc().*c.maximum = c.max;
        tc().*c.current = c.from;
        (tc().*c.pay)();
        // The peak is compared, not the final value: fuel burns again once full, and an overshoot
        // lasting a single frame would still show here. Equality also proves that the maximum was
        // reached.
        float highest = 0.f;
        for (int frame = 0; frame < 90; ++frame) {
            engine->stepFrames(1);
            highest = std::max(highest, tc().*c.current);
        }
        EXPECT_FLOAT_EQ(highest, c.max);
    }
}

TEST_F(TruckConditionTest, CrashCostsHealthAndDuringAJobCargoCash) {
    dc().userCash = 1000;
    tc().healthCurrent = 100.f;
    tc().Crash(12.5f);
    // Health falls by the impact speed in metres per second, here 12.5. With no job running, the
    // cash stays and no popup appears.
    EXPECT_FLOAT_EQ(tc().healthCurrent, 87.5f);
    EXPECT_EQ(dc().userCash, 1000);
    EXPECT_FALSE(gm().popUp->gameObject().activeSelf());

    ASSERT_TRUE(mm().StartMission(0));
    // Waits out the cooldown begun by the first crash, which would otherwise swallow the next one.
    step(TruckConditionMaster::CrashCooldown + 0.1f);
    dc().userCash = 100;
    tc().Crash(10.f);
    EXPECT_FLOAT_EQ(tc().healthCurrent, 77.5f);
    EXPECT_EQ(dc().userCash, -100);
    EXPECT_TRUE(gm().popUp->gameObject().activeSelf());
    EXPECT_EQ(gm().popUp->message->text, "CARGO DAMAGE");
    EXPECT_EQ(gm().popUp->money->text, "$ 200");
    engine->stepFrames(1);
    EXPECT_EQ(gm().state, GameMaster::GameState::LOSE) << "cargo cash took the cash below zero";

    // Sets the cooldown running by hand, so even a hit of 50 must leave health alone.
    tc()._crashTimeout = 1.f;
    tc().Crash(50.f);
    EXPECT_FLOAT_EQ(tc().healthCurrent, 77.5f);
}

// Bumps during a job as a new player makes them, at 19 to 39 km/h: a crash costs
// health and one cargo charge, the touches of its first five seconds nothing more,
// and a touch under 18 km/h health alone.
TEST_F(TruckConditionTest, ACrashIsChargedOnceAndATouchNotAtAll) {
    struct Bump {
        float at;  // seconds from the first
        float kmh;
    };
    struct Case {
        const char* name;
        std::vector<Bump> bumps;
        int charged;
        float health;
    };
    const std::vector<Bump> five = {
        {0.f, 19.f}, {2.f, 24.f}, {4.f, 29.f}, {6.f, 34.f}, {8.f, 39.f}};
    // At two seconds apart, the bump at 0 s counts, those at 2 and 4 s fall in its cooldown, the
    // one at 6 s counts again and covers the one at 8 s. That makes two charges and (19 + 34) /
    // 3.6 = 14.7 health.
    const Case cases[] = {
        {"five bumps two seconds apart", five, 2, 19.f + 34.f},
        {"five bumps six seconds apart",
         {{0.f, 19.f}, {6.f, 24.f}, {12.f, 29.f}, {18.f, 34.f}, {24.f, 39.f}},
         5,
         19.f + 24.f + 29.f + 34.f + 39.f},
        {"touches", {{0.f, 12.f}, {6.f, 16.f}}, 0, 12.f + 16.f},
    };
    ASSERT_TRUE(mm().StartMission(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The job runs on through all cases, so the last bump of one case must have cooled down
        // before the first bump of the next.
        step(TruckConditionMaster::CrashCooldown);
        dc().userCash = 5000;
        tc().healthCurrent = tc().healthMax = 500.f;
        float now = 0.f;
        for (const Bump& b : c.bumps) {
            // Bump times count from the case's start, so the difference to the previous bump is
            // stepped; for the first that is no frames at all.
            step(b.at - now);
            now = b.at;
            tc().Crash(b.kmh / 3.6f);
        }
        EXPECT_EQ(dc().userCash, 5000 - TruckConditionMaster::CargoDamage * c.charged);
        EXPECT_NEAR(tc().healthCurrent, 500.f - c.health / 3.6f, 1e-3f);
    }
}

// The truck's controller reports a hit into Crash; its own trailer is no hit.
TEST_F(TruckConditionTest, AHitIntoAWallCostsHealthAndTheTrailerNothing) {
    hw::GameObject& truck = *gm().playerCar;
    const hw::Transform& t = truck.transform();
    hw::GameObject& wall = engine->createObject("Wall");
    // Turned with the truck, the wall meets it square on, its near face 11.5 m ahead of the
    // truck's position.
    wall.transform().setPositionAndRotation(t.position() + t.forward() * 12.f + hw::Vec3(0, 1, 0),
                                            t.rotation());
    wall.addComponent<hw::BoxCollider>().setSize({12.f, 4.f, 1.f});
    tc().healthCurrent = 100.f;
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    step(4.f);
    EXPECT_LT(tc().healthCurrent, 100.f);
    EXPECT_GE(vc().crashCount(), 1);

    // A hard touch of each of the truck's own trailers (a jackknife) costs nothing.
    hw::ConsoleDriver::Of(*engine, "Player").release();
    std::vector<TrailerMaster*> trailers;
    truck.getComponentsInChildren<TrailerMaster>(trailers, true);
    // Without this an empty list would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(trailers.empty());
    const float health = tc().healthCurrent;
    const int crashes = vc().crashCount();
    for (TrailerMaster* trailer : trailers) {
        trailer->gameObject().setActive(true);
        engine->stepFrames(1);
        // The contact is built by hand and passed straight to the handler, at 20 m/s, so the
        // outcome rests on what was touched and not on how the physics moves the trailer.
        hw::Collision touch;
        touch.gameObject = &trailer->gameObject();
        touch.collider = trailer->gameObject().getComponent<hw::BoxCollider>();
        touch.rigidbody = trailer->gameObject().getComponent<hw::Rigidbody>();
        touch.contacts.push_back({});
        touch.relativeVelocity = {0.f, 0.f, 20.f};
        vc().OnCollisionEnter(touch);
        trailer->gameObject().setActive(false);
    }
    EXPECT_EQ(vc().crashCount(), crashes);
    EXPECT_FLOAT_EQ(tc().healthCurrent, health);
}

TEST_F(TruckConditionTest, StationsShowTheirOfferWhileThePlayerIsInside) {
    struct Case {
        bool repair;
        hw::Handle<hw::GameObject> GameMaster::*label;
    };
    for (Case c : {Case{true, &GameMaster::repairLabel}, Case{false, &GameMaster::refillLabel}}) {
        hw::GameObject& s = engine->createObject(c.repair ? "Repair" : "Fuel");
        s.transform().setPosition(gm().playerCar->transform().position() + hw::Vec3(0, 0, 200));
        auto& box = s.addComponent<hw::BoxCollider>();
        box.setTrigger(true);
        box.setSize({10.f, 10.f, 10.f});
        auto& station = s.addComponent<GasRepairStation>();
        station.repairStation = c.repair;
        // repairStation is set after the component was added, so the station is switched off and
        // on to run its enabling again with the right kind; the label is expected at once, with no
        // frame between.
        station.setEnabled(false);
        station.setEnabled(true);
        EXPECT_EQ(station.stationLabel.get(), (gm().*c.label).get());

        // Something else than the player changes nothing.
        hw::GameObject& crate = engine->createObject("Crate");
        crate.transform().setPosition(s.transform().position());
        crate.addComponent<hw::Rigidbody>().setKinematic(true);
        crate.addComponent<hw::BoxCollider>();
        engine->stepFrames(2);
        EXPECT_FALSE((gm().*c.label)->activeSelf());

        hw::Transform& truck = gm().playerCar->transform();
        const hw::Vec3 home = truck.position();
        truck.setPosition(s.transform().position() + hw::Vec3(0, 1, 0));
        engine->stepFrames(2);
        EXPECT_TRUE((gm().*c.label)->activeSelf()) << "repair " << c.repair;
        truck.setPosition(home);
        engine->stepFrames(2);
        EXPECT_FALSE((gm().*c.label)->activeSelf()) << "leaving hides it unpaid";
        // The next case builds its station at the same spot, so a leftover one would also react to
        // the truck there.
        engine->destroyImmediate(crate);
        engine->destroyImmediate(s);
    }
}

TEST_F(TruckConditionTest, FlashBarPulsesAndRestoresItsColourWhenSwitchedOff) {
    hw::GameObject& canvas = hw::UiBuilder::CreateCanvas(*engine, "C");
    hw::Image& image = hw::UiBuilder::CreateImage(canvas, "Bar", {0.5f, 0.5f}, {0, 0}, {10, 10},
                                                  {0.f, 1.f, 0.f, 1.f});
    auto& flash = image.gameObject().addComponent<FlashBar>();
    flash.colorFlash = {1.f, 0.f, 0.f, 1.f};
    // One frame with flashing off lets the bar run while the image is still green, the colour
    // expected back at the end.
    engine->stepFrames(1);
    flash.needFlash = true;
    step(0.3f);
    // Red climbs from 0 to 1 in 0.6 s and falls back as fast: half at 0.3 s, full at 0.6 s, half
    // again at 0.9 s.
    EXPECT_NEAR(image.color.x, 0.5f, 0.05f);
    step(0.3f);
    EXPECT_NEAR(image.color.x, 1.f, 0.05f);
    step(0.3f);
    EXPECT_NEAR(image.color.x, 0.5f, 0.05f) << "and back";
    flash.needFlash = false;
    engine->stepFrames(1);
    // Flashing stops halfway through a pulse, so an exact match means the colour was put back and
    // not left at the blend.
    EXPECT_EQ(image.color, hw::Vec4(0.f, 1.f, 0.f, 1.f));
}

}  // namespace
}  // namespace haulway
