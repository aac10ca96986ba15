// The follow camera: eases in behind its target, snaps on demand, and rests when switched off.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/TrailerWheels.h"

using namespace hw;

namespace {

// The camera starts off to one side of its resting place, so there is a distance to ease over. The
// truck has no physics here and moves when a test moves it.
struct Follow : ::testing::Test {
    Engine engine;
    GameObject& target = engine.createObject("Truck");
    GameObject& camera = engine.createObject("Main Camera");
    FollowCamera& follow = camera.addComponent<FollowCamera>();

    void SetUp() override {
        target.transform().setPosition({100, 0, 50});
        camera.transform().setPosition({113, 11, 35});
        follow.target = &target;
    }
    // Where the camera settles: behind the target along its heading, and up.
    Vec3 place(float back = 0.f, float up = 0.f) const {
        // `back` and `up` are added to the camera's own distance and height, which lets the towing
        // test ask for the further place with the same formula.
        return target.transform().position() -
               target.transform().forward() * (follow.distance + back) +
               Vec3(0, follow.height + up, 0);
    }
};

TEST_F(Follow, ItEasesInBehindTheTargetAndLooksAtIt) {
    const float start = glm::length(camera.transform().position() - place());
    // Three frames are enough to see movement but too few to arrive: the remaining distance must
    // lie between half and all of the starting one.
    engine.stepFrames(3);
    const float soon = glm::length(camera.transform().position() - place());
    EXPECT_LT(soon, start);
    EXPECT_GT(soon, 0.5f * start);  // smooth, not a jump
    engine.stepFrames(240);
    EXPECT_LT(glm::length(camera.transform().position() - place()), 0.01f);
    const Vec3 toTarget =
        glm::normalize(target.transform().position() - camera.transform().position());
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9 allows
    // about 26 degrees.
    EXPECT_GT(glm::dot(camera.transform().forward(), toTarget), 0.9f);
}

TEST_F(Follow, ItFollowsTheTargetRoundATurn) {
    engine.stepFrames(240);
    target.transform().setRotation(math::AngleAxis(90.f, math::Up));
    follow.snap();
    EXPECT_LT(glm::length(camera.transform().position() - place()), 1e-3f);
    // A turn of 90 degrees about the up axis points the truck along +x, so behind it means a
    // smaller x than 100.
    EXPECT_NEAR(camera.transform().position().x, 100.f - follow.distance, 1e-3f);
}

// A shown trailer takes the camera further back and up; hidden again, it comes back.
TEST_F(Follow, ItBacksOffWhileTheTargetTowsATrailer) {
    GameObject& trailer = engine.createObject("Trailer", &target.transform());
    trailer.addComponent<TrailerWheels>();
    trailer.setActive(false);
    follow.snap();
    EXPECT_FALSE(follow.towing());
    EXPECT_LT(glm::length(camera.transform().position() - place()), 1e-3f);
    trailer.setActive(true);
    // No frame has passed since the trailer was shown, so towing() must answer from the present
    // state of the hierarchy.
    EXPECT_TRUE(follow.towing());
    follow.snap();
    EXPECT_LT(glm::length(camera.transform().position() -
                          place(follow.towingDistance, follow.towingHeight)),
              1e-3f);
    trailer.setActive(false);
    engine.stepFrames(240);
    EXPECT_LT(glm::length(camera.transform().position() - place()), 0.01f);
}

TEST_F(Follow, SwitchedOffOrWithoutTargetItStaysPut) {
    const Vec3 p = camera.transform().position();
    follow.setEnabled(false);
    engine.stepFrames(30);
    EXPECT_EQ(camera.transform().position(), p);
    follow.setEnabled(true);
    engine.destroyImmediate(target);
    // place() would read the destroyed truck, so the position is compared with the one saved at
    // the start.
    engine.stepFrames(30);
    EXPECT_EQ(camera.transform().position(), p);
}

}  // namespace

namespace {

// A wall across the way between the target and its camera's place, 6 m behind the target.
struct WallBehind : Follow {
    GameObject& wall = engine.createObject("Wall");
    BoxCollider& box = wall.addComponent<BoxCollider>();
    float wallFace = 0.f;  // the wall's face towards the target, along the target's back

    void SetUp() override {
        Follow::SetUp();
        const Vec3 back = -target.transform().forward();
        wall.transform().setPosition(target.transform().position() + back * 6.5f);
        wall.transform().setRotation(target.transform().rotation());
        box.setSize({20.f, 30.f, 1.f});
        wallFace = 6.f;
    }
    // How far behind the target (along its back) the camera stands.
    float behind() const {
        return glm::dot(camera.transform().position() - target.transform().position(),
                        -target.transform().forward());
    }
};

TEST_F(WallBehind, TheCameraStandsInFrontOfTheWallAndComesBackOutSmoothly) {
    follow.snap();
    EXPECT_TRUE(follow.pulledIn());
    EXPECT_LT(behind(), wallFace - follow.clearance + 1e-3f);
    EXPECT_GT(behind(), follow.nearestDistance * 0.5f);
    // Driving on, it stays in front of the wall every frame.
    for (int i = 0; i < 60; ++i) {
        engine.stepFrames(1);
        EXPECT_LT(behind(), wallFace - follow.clearance + 1e-3f) << "frame " << i;
    }
    // The wall gone, the camera eases back to its place, not in one jump.
    engine.destroyImmediate(wall);
    engine.stepFrames(3);
    EXPECT_FALSE(follow.pulledIn());
    EXPECT_LT(behind(), follow.distance - 2.f);
    engine.stepFrames(240);
    EXPECT_LT(glm::length(camera.transform().position() - place()), 0.01f);
}

TEST_F(WallBehind, AWallBesideTheLineOfSightStillKeepsTheNearPlaneOut) {
    // Moved aside until only the edge of the view's near plane would reach into it.
    wall.transform().setPosition(wall.transform().position() + target.transform().right() * 10.3f);
    follow.snap();
    EXPECT_TRUE(follow.pulledIn());
    wall.transform().setPosition(wall.transform().position() + target.transform().right() * 2.f);
    follow.snap();
    EXPECT_FALSE(follow.pulledIn());
}

// The target's own colliders (its body, its trailer) and what is not in the obstacles'
// group (the traffic) never move the camera.
TEST_F(WallBehind, TheTargetsOwnCollidersAndOtherGroupsDoNotCount) {
    box.setFilter({1u << 8, CollisionGroup::All});
    GameObject& trailer = engine.createObject("Trailer", &target.transform());
    trailer.addComponent<Rigidbody>().setKinematic(true);
    auto& body = trailer.addComponent<BoxCollider>();
    body.setSize({3.f, 4.f, 14.f});
    body.setCenter({0.f, 2.f, -8.f});
    follow.snap();
    EXPECT_FALSE(follow.pulledIn());
    EXPECT_LT(glm::length(camera.transform().position() - place()), 1e-3f);
}

}  // namespace
