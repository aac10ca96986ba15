/*
 * Checks where the camera settles relative to its target after an engine frame, and that it
 * survives the loss of that target.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace {

TEST(Camera, FollowsBehindAndAboveWhateverWayTheTargetFaces) {
    hw::Engine engine;
    auto& truck = engine.createObject("Truck");
    auto& cam = engine.createObject("Cam").addComponent<hw::Camera>();
    cam.target = &truck;
    // With no smoothing wanted, one frame has to be enough to reach the full offset at each yaw.
    cam.followSharpness = 0.f;
    for (float yaw : {0.f, 90.f, 200.f}) {
        truck.transform().setPosition(hw::Vec3(5.f, 0.f, -3.f));
        truck.transform().setEulerAngles(hw::Vec3(0.f, yaw, 0.f));
        engine.step(1.0 / 60.0);
        const hw::Vec3 offset = cam.transform().position() - truck.transform().position();
        EXPECT_NEAR(offset.y, cam.followHeight, 1e-3f) << yaw;
        // The dot product is the offset measured along the truck's heading, so a negative value
        // means behind it.
        EXPECT_LT(glm::dot(offset, truck.transform().forward()), -cam.followDistance + 0.01f)
            << yaw;
        // It looks towards the truck.
        EXPECT_GT(glm::dot(cam.transform().forward(), -offset), 0.f) << yaw;
    }
}

TEST(Camera, LosingTheTargetLeavesTheCameraWhereItIs) {
    hw::Engine engine;
    auto& truck = engine.createObject("Truck");
    auto& cam = engine.createObject("Cam").addComponent<hw::Camera>();
    cam.target = &truck;
    cam.snapToTarget();
    const hw::Vec3 at = cam.transform().position();
    // The target is destroyed while the camera still follows it; the next frame must neither use
    // it nor move the camera.
    engine.destroyImmediate(truck);
    engine.step(1.0 / 60.0);
    EXPECT_EQ(cam.transform().position(), at);
}

}  // namespace
