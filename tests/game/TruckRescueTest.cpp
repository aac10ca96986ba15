// A truck that can no longer drive on (off the edge of the world, on its roof) is put
// back where it last stood on its wheels.
#include <gtest/gtest.h>

#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/Rigidbody.h"
#include "game/Source/Misc/TruckRescue.h"
#include "game/Source/WorldMaster/TilesMaster.h"
#include "game/scenes/Teleport.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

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

}  // namespace
}  // namespace haulway
