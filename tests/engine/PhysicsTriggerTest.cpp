#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/PhysicsTestKit.h"

using namespace hw;
using namespace hw::testkit;

namespace {

enum class BodyKind { Kinematic, Dynamic };

class PhysicsTriggerTest : public ::testing::Test {
  protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    GameObject& volume(const Vec3& at = Vec3(0), const Vec3& size = Vec3(4)) {
        GameObject& v = Box(engine, "volume", at, size, true);
        v.addComponent<PhysicsRecorder>();
        return v;
    }
    GameObject& car(const Vec3& at, BodyKind kind = BodyKind::Kinematic) {
        GameObject& c = Box(engine, "car", at, Vec3(1));
        auto& body = c.addComponent<Rigidbody>();
        body.setKinematic(kind == BodyKind::Kinematic);
        body.setUseGravity(false);
        c.addComponent<PhysicsRecorder>();
        return c;
    }
    static PhysicsRecorder& rec(GameObject& o) { return *o.getComponent<PhysicsRecorder>(); }
};

class DrivenThrough : public PhysicsTriggerTest, public ::testing::WithParamInterface<BodyKind> {};

TEST_P(DrivenThrough, EntersOnceAndLeavesOnceOnBothSides) {
    GameObject& v = volume();
    GameObject& c = car({0, 0, -10}, GetParam());
    if (GetParam() == BodyKind::Dynamic) c.getComponent<Rigidbody>()->setVelocity({0, 0, 15});

    std::vector<int> insideSteps;
    for (int i = 0; i < 90; ++i) {
        if (GetParam() == BodyKind::Kinematic) c.transform().translate({0, 0, 0.25f});
        Step(engine);
        if (rec(v).count("enter") > rec(v).count("exit")) insideSteps.push_back(i);
    }
    EXPECT_GT(c.transform().position().z, 10.f);
    EXPECT_EQ(rec(v).count("enter", "car"), 1);
    EXPECT_EQ(rec(v).count("exit", "car"), 1);
    EXPECT_EQ(rec(c).count("enter", "volume"), 1);
    EXPECT_EQ(rec(c).count("exit", "volume"), 1);
    ASSERT_FALSE(insideSteps.empty());
    // Inside from when the fronts meet (z = -2.5) to when the back leaves (z = 2.5).
    float speed = GetParam() == BodyKind::Kinematic ? 0.25f : 15.f / 60.f;
    float zIn = -10.f + speed * (insideSteps.front() + 1);
    float zOut = -10.f + speed * (insideSteps.back() + 1);
    EXPECT_NEAR(zIn, -2.5f, speed + 0.05f);
    EXPECT_NEAR(zOut, 2.5f, speed + 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, DrivenThrough,
                         ::testing::Values(BodyKind::Kinematic, BodyKind::Dynamic));

TEST_F(PhysicsTriggerTest, OverlapIsTestedOnTheShapesNotTheirBoxes) {
    GameObject& v = volume(Vec3(0), Vec3(2));
    v.transform().setEulerAngles({0, 45, 0});  // a diamond; its box reaches 1.41
    GameObject& c = engine.createObject("ball");
    c.transform().setPosition({1.1f, 0, 1.1f});  // in the box, 0.55 from the diamond
    c.addComponent<SphereCollider>().setRadius(0.2f);
    c.addComponent<Rigidbody>().setKinematic(true);
    Step(engine, 3);
    EXPECT_EQ(rec(v).count("enter"), 0);
    c.transform().setPosition({0.6f, 0, 0.6f});
    Step(engine);
    EXPECT_EQ(rec(v).count("enter", "ball"), 1);
}

TEST_F(PhysicsTriggerTest, EnablingAVolumeAroundABodyReportsAnEnter) {
    GameObject& c = car({0, 0, 0});
    GameObject& v = volume();
    auto& box = *v.getComponent<BoxCollider>();
    box.setEnabled(false);
    Step(engine, 3);
    EXPECT_TRUE(rec(v).calls.empty());

    box.setEnabled(true);
    Step(engine);
    EXPECT_EQ(rec(v).count("enter", "car"), 1);
    EXPECT_EQ(rec(c).count("enter", "volume"), 1);

    // The same for a whole object switched on around the body.
    v.setActive(false);
    v.setActive(true);
    Step(engine);
    EXPECT_EQ(rec(v).count("enter", "car"), 2);
}

TEST_F(PhysicsTriggerTest, DisablingReportsNoLeave) {
    GameObject& c = car({0, 0, 0});
    GameObject& v = volume();
    Step(engine);
    ASSERT_EQ(rec(v).count("enter"), 1);

    // Volume switched off and on again while the car stays inside.
    v.getComponent<BoxCollider>()->setEnabled(false);
    Step(engine, 2);
    v.getComponent<BoxCollider>()->setEnabled(true);
    Step(engine);
    // The car's collider switched off, and the car deactivated.
    c.getComponent<BoxCollider>()->setEnabled(false);
    Step(engine, 2);
    c.getComponent<BoxCollider>()->setEnabled(true);
    Step(engine);
    c.setActive(false);
    Step(engine, 2);

    EXPECT_EQ(rec(v).count("exit"), 0);
    EXPECT_EQ(rec(c).count("exit"), 0);
    EXPECT_EQ(rec(v).count("enter"), 3);
    // Disabled while inside and moved away: coming back later is a fresh enter.
    c.transform().setPosition({0, 0, 50});
    c.setActive(true);
    Step(engine);
    EXPECT_EQ(rec(v).count("exit"), 0);
    EXPECT_EQ(rec(v).count("enter"), 3);
}

TEST_F(PhysicsTriggerTest, OnlyPairsWithARigidBodyReport) {
    GameObject& v = volume();
    GameObject& wall = Box(engine, "wall", {0, 0, 0}, Vec3(1));
    wall.addComponent<PhysicsRecorder>();
    GameObject& other = volume();
    other.setName("other volume");
    Step(engine, 2);
    EXPECT_TRUE(rec(v).calls.empty());
    EXPECT_TRUE(rec(wall).calls.empty());

    // A body whose collisions are switched off does not count either.
    GameObject& c = car({0, 0, 0});
    c.getComponent<Rigidbody>()->setDetectCollisions(false);
    Step(engine, 2);
    EXPECT_TRUE(rec(v).calls.empty());
    c.getComponent<Rigidbody>()->setDetectCollisions(true);
    Step(engine);
    EXPECT_EQ(rec(v).count("enter", "car"), 1);
    EXPECT_EQ(rec(other).count("enter", "car"), 1);
}

TEST_F(PhysicsTriggerTest, AMovingVolumeFindsStaticColliders) {
    // A sphere that travels with the truck reports the markers it passes.
    GameObject& truck = car({0, 0, -20});
    GameObject& sphere = engine.createObject("sphere", &truck.transform());
    auto& s = sphere.addComponent<SphereCollider>();
    s.setRadius(5.f);
    s.setTrigger(true);
    sphere.addComponent<PhysicsRecorder>();
    GameObject& marker = Box(engine, "marker", {0, 0, 0}, Vec3(0.5f));
    marker.setTag("Node");
    marker.addComponent<PhysicsRecorder>();

    for (int i = 0; i < 80; ++i) {
        truck.transform().translate({0, 0, 0.5f});
        Step(engine);
    }
    EXPECT_EQ(rec(sphere).count("enter", "marker"), 1);
    EXPECT_EQ(rec(sphere).count("exit", "marker"), 1);
    EXPECT_EQ(rec(marker).count("enter", "sphere"), 1);
    // The truck's own collider and its sphere never report each other, and the
    // truck's object hears about its child's trigger.
    EXPECT_EQ(rec(truck).count("enter", "car"), 0);
    EXPECT_EQ(rec(truck).count("enter", "marker"), 1);
}

TEST_F(PhysicsTriggerTest, EachChildColliderOfABodyReportsAndTheBodyObjectHears) {
    GameObject& v = volume(Vec3(0), Vec3(2));
    GameObject& truck = engine.createObject("truck");
    truck.transform().setPosition({0, 0, -20});
    truck.addComponent<PhysicsRecorder>();
    Box(engine, "cab", {0, 0, 2}, Vec3(1), false, &truck.transform());
    Box(engine, "trailer", {0, 0, -2}, Vec3(1), false, &truck.transform());
    truck.addComponent<Rigidbody>().setKinematic(true);  // added last: adopts both

    for (int i = 0; i < 80; ++i) {
        truck.transform().translate({0, 0, 0.5f});
        Step(engine);
    }
    EXPECT_EQ(rec(v).count("enter", "cab"), 1);
    EXPECT_EQ(rec(v).count("enter", "trailer"), 1);
    EXPECT_EQ(rec(v).count("exit", "cab"), 1);
    EXPECT_EQ(rec(v).count("exit", "trailer"), 1);
    EXPECT_EQ(rec(truck).count("enter", "volume"), 2);
    // The cab enters first.
    ASSERT_GE(rec(v).calls.size(), 2u);
    EXPECT_EQ(rec(v).calls[0].other, "cab");
}

// Volumes inside one another, all entered in one step (a zone on a road piece, the
// truck put down in it) and left in one step, report in the order the volumes'
// objects were made, whatever the order their colliders were added in.
TEST_F(PhysicsTriggerTest, VolumesEnteredAndLeftInOneStepReportInCreationOrder) {
    std::vector<GameObject*> volumes;
    for (const char* name : {"piece", "zone", "works"})
        volumes.push_back(&engine.createObject(name));
    for (auto it = volumes.rbegin(); it != volumes.rend(); ++it) {
        auto& box = (*it)->addComponent<BoxCollider>();
        box.setSize(Vec3(4.f));
        box.setTrigger(true);
    }
    GameObject& c = car({0, 0, -20});
    Step(engine);
    c.transform().setPosition({0, 0, 0});
    Step(engine);
    c.transform().setPosition({0, 0, 20});
    Step(engine);
    std::vector<std::string> heard;
    for (const auto& call : rec(c).calls)
        heard.push_back(call.kind + " " + call.other);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter piece", "enter zone", "enter works",
                                               "exit piece", "exit zone", "exit works"}));
}

}  // namespace
