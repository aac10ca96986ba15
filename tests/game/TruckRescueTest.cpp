// A truck that can no longer drive on (off the edge of the world, on its roof) is put
// back where it last stood on its wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/Rigidbody.h"
#include "game/truck/Teleport.h"
#include "game/truck/TruckRescue.h"
#include "game/world/TilesMaster.h"
#include "tests/game/DriveFixture.h"
#include "tests/game/WorldTestKit.h"

namespace haulway {
namespace {

using testing::HeadingGap;

struct TruckRescueTest : testing::DriveFixture {
    hw::GameObject& truck() { return *gm().playerCar; }
    TruckRescue& rescue() { return *engine->find("TruckRescue")->getComponent<TruckRescue>(); }
    // Settled on the street where the drive starts.
    hw::Vec3 settle() {
        driven();
        startDrive();
        engine->stepFrames(120);
        return truck().transform().position();
    }
    void put(const hw::Vec3& at, const hw::Quat& rotation) {
        truck().transform().setPositionAndRotation(at, rotation);
        auto* body = truck().getComponent<hw::Rigidbody>();
        body->setVelocity(hw::Vec3(0.f));
        body->setAngularVelocity(hw::Vec3(0.f));
    }
    bool onWheels() {
        return truck().transform().up().y > 0.99f &&
               vc().groundedWheels() == static_cast<int>(vc().wheels().size());
    }
};

TEST_F(TruckRescueTest, OffTheEdgeOfTheWorldItComesBackWhereItStood) {
    const hw::Vec3 stood = settle();
    City& city = *TilesMaster::instance->activeCity;
    // Far outside the city's square and its margin: nothing below.
    put(city.transform().position() + hw::Vec3(300.f, 2.f, 0.f), truck().transform().rotation());
    engine->stepFrames(60);
    EXPECT_LT(truck().transform().position().y, stood.y - 3.f) << "it falls";
    EXPECT_EQ(rescue().rescues(), 0);
    engine->stepFrames(150);
    EXPECT_EQ(rescue().rescues(), 1);
    engine->stepFrames(60);
    EXPECT_LT(glm::distance(truck().transform().position(), stood), 1.f);
    EXPECT_TRUE(onWheels());
    EXPECT_LT(vc().speed(), 1.f);
}

TEST_F(TruckRescueTest, OnItsRoofItIsSetBackOnItsWheelsAfterThreeSeconds) {
    const hw::Vec3 stood = settle();
    const float heading = truck().transform().eulerAngles().y;
    put(stood + hw::Vec3(0.f, 2.f, 0.f), hw::math::Euler(0.f, heading, 180.f));
    engine->stepFrames(60 * 2);
    EXPECT_LT(truck().transform().up().y, -0.9f) << "it lies on its roof";
    EXPECT_EQ(rescue().rescues(), 0) << "not before three seconds";
    engine->stepFrames(60 * 2);
    EXPECT_EQ(rescue().rescues(), 1);
    engine->stepFrames(60);
    EXPECT_TRUE(onWheels());
    EXPECT_NEAR(truck().transform().eulerAngles().y, heading, 1.f);
}

TEST_F(TruckRescueTest, DrivingAndTeleportingNeedNoRescue) {
    settle();
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    engine->stepFrames(60 * 8);
    ASSERT_FALSE(Teleport(*engine, "R01_T00/Lanes/Fwd5").contains("error"));
    engine->stepFrames(30);
    // Down the climb and the descent beyond: on its wheels wherever it lands.
    ASSERT_FALSE(Teleport(*engine, "R01_T03/Lanes/Fwd1").contains("error"));
    engine->stepFrames(60 * 4);
    EXPECT_EQ(rescue().rescues(), 0);
}

// Put back, it stands on the lane beside the place it last stood, facing along the
// lane that runs the way it was heading, not the way it left the road.
TEST_F(TruckRescueTest, ItComesBackOnTheLaneItLastStoodBesideFacingAlongIt) {
    settle();
    const hw::Transform& city = TilesMaster::instance->activeCity->transform();
    // On the grass east of the street south of the crossing, headed off to the north-east.
    const hw::Vec3 grass = city.transformPoint({14.f, 1.5f, -60.f});
    put(grass, city.rotation() * hw::math::Euler(0.f, 60.f, 0.f));
    engine->stepFrames(90);
    ASSERT_TRUE(onWheels());
    put(city.transformPoint({300.f, 2.f, -60.f}), truck().transform().rotation());
    engine->stepFrames(60 * 4);
    ASSERT_EQ(rescue().rescues(), 1);
    engine->stepFrames(30);
    const hw::Vec3 at = city.inverseTransformPoint(truck().transform().position());
    // The lane coming north into the crossing runs 2 m east of the street's centre.
    EXPECT_NEAR(at.x, 2.f, 0.3f);
    EXPECT_NEAR(at.z, -60.f, 1.5f);
    EXPECT_LT(HeadingGap(truck().transform().eulerAngles().y, city.eulerAngles().y), 2.f);
    EXPECT_TRUE(onWheels());
}

// From the far side of a road's field, where it stood facing the fence, it comes back
// on the road's lane, facing along the road.
TEST_F(TruckRescueTest, FromTheFarEdgeOfAFieldItComesBackOnTheRoad) {
    settle();
    ASSERT_FALSE(Teleport(*engine, "R01_T02/Lanes/Fwd2").contains("error"));
    engine->stepFrames(30);
    const hw::Transform& lane = engine->find("R01_T02/Lanes/Fwd2")->transform();
    put(lane.transformPoint({38.f, 1.f, 0.f}), lane.rotation() * hw::math::Euler(0.f, 90.f, 0.f));
    engine->stepFrames(90);
    ASSERT_TRUE(onWheels());
    put(lane.transformPoint({400.f, 2.f, 0.f}), truck().transform().rotation());
    engine->stepFrames(60 * 4);
    ASSERT_EQ(rescue().rescues(), 1);
    engine->stepFrames(30);
    const hw::Vec3 at = lane.inverseTransformPoint(truck().transform().position());
    EXPECT_LT(std::abs(at.x), 0.3f) << "on the lane";
    EXPECT_LT(HeadingGap(truck().transform().eulerAngles().y, lane.eulerAngles().y), 2.f);
    EXPECT_TRUE(onWheels());
}

// A truck that falls before it ever stood on its wheels (put down over nothing as
// the drive starts) is caught too, and put at the spawn point of the city shown.
TEST_F(TruckRescueTest, ATruckThatNeverStoodIsCaughtAndPutAtTheSpawnPoint) {
    driven();
    engine->loadSceneNow("Game");
    for (int i = 0; i < 10 && !(GameMaster::instance && GameMaster::instance->playerCar); ++i)
        engine->stepFrames(1);
    ASSERT_TRUE(GameMaster::instance && GameMaster::instance->playerCar);
    const hw::Transform& spawn = TilesMaster::instance->activeCity->spawnPoint->transform();
    put(spawn.position() + hw::Vec3(400.f, 5.f, 0.f), truck().transform().rotation());
    engine->stepFrames(60 * 4);
    EXPECT_EQ(rescue().rescues(), 1);
    engine->stepFrames(60);
    const hw::Vec3 gap = truck().transform().position() - spawn.position();
    EXPECT_LT(glm::length(hw::Vec2(gap.x, gap.z)), 0.5f);
    EXPECT_LT(HeadingGap(truck().transform().eulerAngles().y, spawn.eulerAngles().y), 1.f);
    EXPECT_TRUE(onWheels());
    EXPECT_EQ(rescue().rescues(), 1);
}

// The last line against a body whose numbers run away: whatever made the truck's or its
// trailer's pose or velocity stop being a number, it is put back on the road that same
// frame, with a line in the log, and once the cause is gone it drives on.
TEST_F(TruckRescueTest, ABodyThatIsNoLongerANumberIsPutBackTheSameFrame) {
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<hw::Rigidbody*(TruckRescueTest&)> spoil;  // the body to mend after
    };
    const Case cases[] = {
        {"a truck of 1e-40 kg",
         [](TruckRescueTest& t) {
             auto* body = t.truck().getComponent<hw::Rigidbody>();
             body->setMass(1e-40f);
             return body;
         }},
        {"a trailer of 1e-40 kg",
         [](TruckRescueTest& t) {
             hw::GameObject* trailer = t.truck().findChild("Trailer Tanker");
             trailer->setActive(true);
             auto* body = trailer->getComponent<hw::Rigidbody>();
             body->setMass(1e-40f);
             return body;
         }},
        {"a position of NaN",
         [NaN](TruckRescueTest& t) {
             t.truck().transform().setPosition({NaN, 0.f, NaN});
             return static_cast<hw::Rigidbody*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const hw::Vec3 stood = settle();
        hw::LogCapture log;
        const float mass = truck().getComponent<hw::Rigidbody>()->mass();
        hw::Rigidbody* spoilt = c.spoil(*this);
        for (int frame = 0; frame < 30; ++frame) {
            engine->stepFrames(1);
            std::vector<hw::Rigidbody*> bodies;
            truck().getComponentsInChildren<hw::Rigidbody>(bodies);
            for (hw::Rigidbody* b : bodies) {
                const hw::Vec3 p = b->gameObject().transform().position(), v = b->velocity();
                ASSERT_TRUE(std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z))
                    << b->gameObject().name() << " at the end of frame " << frame;
            }
        }
        EXPECT_GE(rescue().rescues(), 1);
        EXPECT_TRUE(
            log.contains("is no longer a finite number; the truck is put back on the road"));
        if (spoilt)
            spoilt->setMass(spoilt == truck().getComponent<hw::Rigidbody>() ? mass : 5000.f);
        const int rescues = rescue().rescues();
        engine->stepFrames(120);
        EXPECT_EQ(rescue().rescues(), rescues) << "mended, it needs no more";
        EXPECT_TRUE(onWheels());
        EXPECT_LT(glm::distance(truck().transform().position(), stood), 20.f);
    }
}

}  // namespace
}  // namespace haulway
