#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/PhysicsTestKit.h"

using namespace hw;
using namespace hw::testkit;

namespace {

// A truck box pulled round a circle on the ground, its semi-trailer a child object
// with its own body, hinged at the fifth wheel about the vertical.
class PhysicsJointTest : public ::testing::Test {
  protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    GameObject* truck = nullptr;
    GameObject* trailer = nullptr;
    HingeJoint* hinge = nullptr;
    const Vec3 anchor{0, 0, 4};  // the trailer's front edge, 0.5 m behind the truck

    void SetUp() override {
        Box(engine, "ground", {0, -0.5f, 0}, {400, 1, 400});
        truck = &Box(engine, "truck", {0, 0.5f, 0}, {2, 1, 4});
        truck->addComponent<Rigidbody>().setMass(5000.f);
        trailer = &Box(engine, "trailer", {0, 0, -6.5f}, {2, 1, 8}, false, &truck->transform());
        trailer->addComponent<Rigidbody>().setMass(1000.f);
        hinge = &trailer->addComponent<HingeJoint>();
        hinge->setAnchor(anchor);
        hinge->setConnectedBody(truck->getComponent<Rigidbody>());
    }

    // Drives the truck forwards at 8 m/s while turning at 0.3 rad/s.
    void driveInCircle(int steps) {
        auto& body = *truck->getComponent<Rigidbody>();
        for (int i = 0; i < steps; ++i) {
            Vec3 v = truck->transform().forward() * 8.f;
            body.setVelocity({v.x, body.velocity().y, v.z});
            body.setAngularVelocity({0, 0.3f, 0});
            Step(engine);
        }
    }

    float yaw(const GameObject& o) const {
        Vec3 f = o.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    // Distance between the anchor as the trailer carries it and as the truck does.
    float anchorGap(const Vec3& anchorInTruck) const {
        return glm::length(trailer->transform().transformPoint(anchor) -
                           truck->transform().transformPoint(anchorInTruck));
    }
};

TEST_F(PhysicsJointTest, TrailerIsItsOwnBodyAndFollowsTheCurveOnItsHinge) {
    Step(engine);
    EXPECT_EQ(world.bodyCount(), 2u);
    ASSERT_TRUE(hinge->isConnected());
    EXPECT_NEAR(hinge->angle(), 0.f, 0.5f);
    const Vec3 anchorInTruck =
        truck->transform().inverseTransformPoint(trailer->transform().transformPoint(anchor));
    // The trailer's collider belongs to its own body: a ray down the trailer hits it.
    auto hit = world.raycast({0, 3, -8}, {0, -1, 0}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), trailer);
    ASSERT_EQ(hit->collider->attachedRigidbody(), trailer->getComponent<Rigidbody>());

    float maxGap = 0.f, maxBend = 0.f;
    for (int i = 0; i < 6; ++i) {
        driveInCircle(50);
        maxGap = std::max(maxGap, anchorGap(anchorInTruck));
        maxBend = std::max(maxBend, std::abs(yaw(*truck) - yaw(*trailer)));
    }
    // Six times 50 steps at 0.3 rad/s: the truck has turned 86 degrees.
    EXPECT_NEAR(yaw(*truck), 86.f, 3.f);
    EXPECT_GT(yaw(*trailer), 50.f);  // the trailer turned after it...
    EXPECT_GT(maxBend, 3.f);         // ...but not rigidly with it
    EXPECT_LT(maxGap, 0.05f);        // and the fifth wheel held
    EXPECT_GT(std::abs(hinge->angle()), 1.f);
    EXPECT_NEAR(trailer->transform().position().y, 0.5f, 0.05f);  // still on the ground
}

TEST_F(PhysicsJointTest, LimitsHoldTheBend) {
    hinge->setLimits(-2.f, 2.f);
    Step(engine);
    float maxBend = 0.f;
    for (int i = 0; i < 6; ++i) {
        driveInCircle(50);
        maxBend = std::max(maxBend, std::abs(hinge->angle()));
    }
    EXPECT_LT(maxBend, 3.f);
    EXPECT_GT(yaw(*trailer), 70.f);  // held nearly straight, it turns with the truck

    LogCapture log;
    hinge->setLimits(10.f, -10.f);
    EXPECT_TRUE(log.contains("limits must be"));
    EXPECT_EQ(hinge->minAngle(), -2.f);
}

// The truck held still in the air: the trailer hangs from the coupling alone. A plain
// hinge keeps it level; a coupling that tilts lets its tail sink to the tilt limit
// and no further, and it still turns and holds the fifth wheel on the ground.
TEST_F(PhysicsJointTest, ATiltingCouplingLetsTheTrailerPitchUpToItsLimit) {
    truck->getComponent<Rigidbody>()->setKinematic(true);
    truck->transform().setPosition({0, 5.5f, 0});
    auto pitch = [&] {
        const Vec3 f = trailer->transform().forward();
        return glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)));
    };
    for (int i = 0; i < 120; ++i)
        Step(engine);
    EXPECT_NEAR(pitch(), 0.f, 1.f) << "a plain hinge does not let it pitch";

    LogCapture log;
    hinge->setTiltLimit(95.f);
    EXPECT_TRUE(log.contains("tilt limit"));
    EXPECT_EQ(hinge->tiltLimit(), 0.f);
    hinge->setTiltLimit(12.f);
    for (int i = 0; i < 180; ++i)
        Step(engine);
    ASSERT_TRUE(hinge->isConnected());
    EXPECT_NEAR(pitch(), 12.f, 1.5f) << "the tail sinks to the limit";
    EXPECT_NEAR(trailer->transform().right().y, 0.f, 0.02f) << "but it does not roll";

    truck->getComponent<Rigidbody>()->setKinematic(false);
    truck->transform().setPosition({0, 0.5f, 0});
    trailer->transform().setLocalPosition({0, 0, -6.5f});
    trailer->transform().setLocalRotation(math::Identity());
    Step(engine);
    const Vec3 anchorInTruck =
        truck->transform().inverseTransformPoint(trailer->transform().transformPoint(anchor));
    float maxGap = 0.f, maxBend = 0.f;
    for (int i = 0; i < 6; ++i) {
        driveInCircle(50);
        maxGap = std::max(maxGap, anchorGap(anchorInTruck));
        maxBend = std::max(maxBend, std::abs(hinge->angle()));
    }
    EXPECT_GT(maxBend, 3.f);
    EXPECT_LT(maxGap, 0.05f);
}

TEST_F(PhysicsJointTest, LetsGoWhenEitherBodyLeavesAndTakesHoldWhenBack) {
    Step(engine);
    ASSERT_EQ(world.connectedJointCount(), 1u);
    auto& truckBody = *truck->getComponent<Rigidbody>();

    truckBody.setEnabled(false);
    EXPECT_FALSE(hinge->isConnected());
    Step(engine, 2);
    EXPECT_EQ(world.connectedJointCount(), 0u);
    truckBody.setEnabled(true);
    Step(engine);
    EXPECT_TRUE(hinge->isConnected());

    trailer->getComponent<Rigidbody>()->setEnabled(false);
    EXPECT_EQ(world.connectedJointCount(), 0u);
    trailer->getComponent<Rigidbody>()->setEnabled(true);
    Step(engine);
    EXPECT_TRUE(hinge->isConnected());

    // A connected body that is destroyed leaves the joint empty, not dangling.
    GameObject& other = Box(engine, "other", {10, 0.5f, 0}, Vec3(1));
    hinge->setConnectedBody(&other.addComponent<Rigidbody>());
    Step(engine);
    EXPECT_TRUE(hinge->isConnected());
    engine.destroyImmediate(other);
    EXPECT_FALSE(hinge->isConnected());
    Step(engine, 5);
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_EQ(world.connectedJointCount(), 0u);

    // Without a body of its own the joint holds nothing either.
    hinge->setConnectedBody(&truckBody);
    engine.destroyImmediate(*trailer->getComponent<Rigidbody>());
    Step(engine);
    EXPECT_FALSE(hinge->isConnected());
}

}  // namespace
