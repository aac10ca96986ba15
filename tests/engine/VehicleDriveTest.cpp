// Handling of the truck on a flat road: top speed, braking, curves, steering and wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/TruckBuilder.h"
#include "engine/vehicle/VehicleController.h"

using namespace hw;

namespace {

// A truck on a big flat road (top at y = 0), driven by a console driver in its seat.
struct Road : ::testing::Test {
    // The pointers belong to the truck built last. build() replaces all of them, so a test must
    // not hold on to an old one across a call to it.
    Engine engine;
    GameObject* truck = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    ConsoleDriver* driver = nullptr;

    void SetUp() override {
        GameObject& ground = engine.createObject("Road");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({4000, 1, 4000});
        build(TruckLayout{});
    }

    void build(const TruckLayout& layout) {
        // The old truck goes first, because the new one is placed on the same spot and the two
        // would collide.
        if (truck) engine.destroyImmediate(*truck);
        // The road runs from z = -2000 to 2000, so starting at -1800 leaves 3800 m ahead. A minute
        // at 35 m/s uses 2100 m of it.
        truck = &TruckBuilder::Create(engine, layout, {0, 0, -1800});
        controller = truck->getComponent<VehicleController>();
        body = truck->getComponent<Rigidbody>();
        driver = &truck->addComponent<ConsoleDriver>();
        driver->takeSeat(*controller);
        // Settle on the springs.
        drive({}, 1.f);
    }

    void drive(const DrivingInput& in, float seconds) {
        // The input stays held after the call returns, so steps that a test runs by itself go on
        // with it.
        driver->hold(in);
        // Rounded and not cut off, because a product such as 0.1 * 60 may fall just short of a
        // whole number in floating point and lose a frame.
        engine.stepFrames(static_cast<int>(std::lround(seconds * 60.f)));
    }

    // Degrees clockwise from +z seen from above (right turns grow it).
    float heading() const {
        const Vec3 f = truck->transform().forward();
        // x comes first, so facing +z is 0 and facing +x is 90.
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // The cosine of the lean: 1 is upright, 0 is lying on its side.
    float uprightness() const { return glm::dot(truck->transform().up(), math::Up); }
    float forwardSpeedMs() const {
        // Signed, unlike the speedometer: negative while the truck reverses.
        return glm::dot(body->velocity(), truck->transform().forward());
    }
};

TEST_F(Road, FullThrottleReachesTheTopSpeedAndNoMore) {
    for (float top : {72.f, 105.f}) {
        SCOPED_TRACE(top);
        build(TruckLayout{});
        // Set after build(), since each build makes a new controller with its own top speed.
        controller->topSpeed = top;
        float highest = 0.f;
        driver->hold({0.f, 1.f, 0.f});
        for (int i = 0; i < 60 * 60; ++i) {
            engine.step(1.0 / 60.0);
            highest = std::max(highest, controller->speed());
        }
        std::printf("top speed %.0f: reached %.2f, highest %.2f\n", top, controller->speed(),
                    highest);
        EXPECT_GE(controller->speed(), 0.97f * top);
        // The highest reading of the whole minute, which catches a short overshoot that the final
        // speed would hide.
        EXPECT_LE(highest, top);
        EXPECT_GT(uprightness(), 0.99f);
    }
}

TEST_F(Road, TheSpeedometerReadsThreeTimesMetresPerSecond) {
    drive({0.f, 1.f, 0.f}, 5.f);
    const float ms = glm::length(body->velocity());
    // Near standstill both sides would be close to 0 and any factor would pass.
    ASSERT_GT(ms, 3.f);
    EXPECT_NEAR(controller->speed(), 3.f * ms, 1e-3f);
}

TEST_F(Road, AFullBrakeFromTopSpeedStopsItWithinASensibleDistance) {
    drive({0.f, 1.f, 0.f}, 40.f);
    const float v0 = forwardSpeedMs();
    ASSERT_GT(controller->speed(), 0.97f * controller->topSpeed);
    const Vec3 start = truck->transform().position();
    driver->hold({0.f, 0.f, 1.f});
    int steps = 0;
    // Stops just above zero, because a brake held at standstill turns into reverse. The limit of
    // 1800 steps ends the loop if the truck never slows.
    while (forwardSpeedMs() > 0.05f && steps < 60 * 30) {
        engine.step(1.0 / 60.0);
        ++steps;
    }
    const float distance = glm::length(truck->transform().position() - start);
    std::printf("braking from %.1f m/s: %.1f m in %.2f s\n", v0, distance, steps / 60.f);
    // Between a hard stop (0.8 g) and a lazy one (0.4 g).
    EXPECT_GT(distance, v0 * v0 / (2.f * 0.8f * 9.81f));
    // The distance is v^2 / (2a): from 24 m/s that is about 37 m at 0.8 g and 73 m at 0.4 g.
    EXPECT_LT(distance, v0 * v0 / (2.f * 0.4f * 9.81f));
    EXPECT_GT(uprightness(), 0.98f);
}

TEST_F(Road, BrakingMovesTheLoadToTheFrontWheels) {
    drive({0.f, 1.f, 0.f}, 20.f);
    // Half a second is long enough for the weight to shift while the truck is still braking hard.
    drive({0.f, 0.f, 1.f}, 0.5f);
    const auto& w = controller->wheels();
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear.
    float front = w[0].load + w[1].load, rear = w[2].load + w[3].load;
    EXPECT_GT(front, rear * 1.1f);
}

TEST_F(Road, ItDoesNotFlipInAFullLockCurveAtTheTopSpeed) {
    for (float steer : {1.f, -1.f}) {
        SCOPED_TRACE(steer);
        build(TruckLayout{});
        drive({0.f, 1.f, 0.f}, 40.f);
        float lowest = 1.f, turned = 0.f, yaw = heading();
        driver->hold({steer, 1.f, 0.f});
        for (int i = 0; i < 60 * 8; ++i) {
            engine.step(1.0 / 60.0);
            lowest = std::min(lowest, uprightness());
            const float now = heading();
            // The heading jumps from 180 to -180. The remainder folds that away: from 179 to -179
            // the difference of -358 counts as +2, so full circles add up.
            turned += std::remainder(now - yaw, 360.f);
            yaw = now;
        }
        EXPECT_GT(lowest, 0.9f);
        EXPECT_EQ(controller->groundedWheels(), 4);
        // It really went round, the way it was steered.
        EXPECT_GT(turned * steer, 90.f);
    }
}

TEST_F(Road, SteeringNarrowsWithSpeed) {
    // Steered at standstill first, where the full angle is available, as the measure for the angle
    // at speed.
    drive({1.f, 0.f, 0.f}, 1.f);
    const float standing = controller->steerAngle();
    EXPECT_NEAR(standing, controller->maxSteerAngle, 0.5f);
    drive({0.f, 1.f, 0.f}, 40.f);
    drive({1.f, 1.f, 0.f}, 0.5f);
    EXPECT_LT(controller->steerAngle(), 0.5f * standing);
    EXPECT_GT(controller->steerAngle(), 0.f);
}

TEST_F(Road, WheelsSpinWithTheRoadAndTheFrontOnesSteer) {
    const auto& w = controller->wheels();
    ASSERT_EQ(w[0].visual.get(), truck->findChild("Wheel FL"));
    drive({0.f, 1.f, 0.f}, 3.f);
    // A rear wheel, so the change comes from rolling and not from steering.
    const float spin = w[2].spinDegrees;
    drive({0.f, 1.f, 0.f}, 0.1f);
    EXPECT_NE(w[2].spinDegrees, spin);
    drive({1.f, 0.f, 0.f}, 1.f);
    // The axle of a front wheel turns with a right steer (its right end swings back);
    // a rear axle stays square, whatever the wheel's spin.
    const Vec3 frontAxle = w[0].visual->transform().localRotation() * math::Right;
    const Vec3 rearAxle = w[2].visual->transform().localRotation() * math::Right;
    // A yaw to the right by an angle moves the axle's z to minus its sine, so -0.1 asks for at
    // least about 6 degrees.
    EXPECT_LT(frontAxle.z, -0.1f);
    EXPECT_NEAR(rearAxle.z, 0.f, 1e-4f);
    // Each wheel hangs where its suspension puts it, about a radius above the road.
    for (const auto& wheel : w)
        EXPECT_NEAR(wheel.visual->transform().position().y, 0.5f, 0.08f);
}

TEST_F(Road, TheBrakeReversesOnceTheTruckStands) {
    drive({0.f, 0.f, 1.f}, 6.f);
    EXPECT_LT(forwardSpeedMs(), -1.f);
    // speed() has no sign, so it can be compared with the reverse limit directly. The small margin
    // allows a slight overshoot.
    EXPECT_LE(controller->speed(), controller->reverseSpeed + 0.1f);
}

TEST_F(Road, ATruckWithoutInputStaysPut) {
    // Measured after build() has let the truck settle, so sinking onto the springs doesn't count
    // as movement.
    const Vec3 p = truck->transform().position();
    drive({}, 5.f);
    EXPECT_LT(glm::length(truck->transform().position() - p), 0.05f);
}

}  // namespace

namespace {

TEST_F(Road, TheConsoleTableSetsTheSpecsAndReadsTheSpeed) {
    const ExposedType& table = VehicleController::Exposed();
    // Goes through the table by name, and whole numbers must arrive in the float fields.
    table.set(table.target(controller), "topSpeed", 30);
    table.set(table.target(controller), "engineTorque", 3300);
    EXPECT_EQ(controller->topSpeed, 30.f);
    EXPECT_EQ(controller->engineTorque, 3300.f);
    drive({0.f, 1.f, 0.f}, 15.f);
    EXPECT_NEAR(table.get(table.target(controller), "speed").get<float>(), controller->speed(),
                1e-4f);
    // A limit of 30 is 10 m/s. Ending between 29 and 30 shows that the value written through the
    // table governs the drive and isn't just stored.
    EXPECT_LE(controller->speed(), 30.f);
    EXPECT_GT(controller->speed(), 29.f);
}

}  // namespace
