#include <gtest/gtest.h>

#include <cmath>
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

// Boxes turned against each other meet as their shapes do: face to face, corner to
// face, and two edges crossing (found only on the axis across both edges); a sphere
// and a box, and two spheres, at a hair inside and a hair outside.
TEST_F(PhysicsTriggerTest, TurnedBoxesAndSpheresMeetAsTheirShapesDo) {
    struct Case {
        const char* what;
        bool sphereVolume, sphereBody;
        Vec3 at, turn;  // the body's place and Euler angles; the volume is a 2 m cube
        bool meets;
    };
    const float d = 1.f + 0.5f * std::sqrt(2.f);  // a 1 m cube turned 45° about y, corner out
    for (Case c :
         {Case{"face to face, apart", false, false, {1.55f, 0, 0}, {0, 0, 0}, false},
          {"face to face, in", false, false, {1.45f, 0, 0}, {0, 0, 0}, true},
          {"corner to face, apart", false, false, {d + 0.02f, 0, 0}, {0, 45, 0}, false},
          {"corner to face, in", false, false, {d - 0.02f, 0, 0}, {0, 45, 0}, true},
          // Turned 45° about x and about y beside the volume's top edge: no face
          // of either box parts them, an edge of each does (0.17 m apart), and
          // closer in they meet.
          {"edges crossing, apart", false, false, {0, 1.54f, 1.68f}, {45, 45, 0}, false},
          {"edges crossing, in", false, false, {0, 1.31f, 1.43f}, {45, 45, 0}, true},
          {"sphere to box corner, apart", false, true, {1.31f, 1.31f, 1.31f}, {0, 0, 0}, false},
          {"sphere to box corner, in", false, true, {1.25f, 1.25f, 1.25f}, {0, 0, 0}, true},
          {"sphere to sphere, apart", true, true, {1.52f, 0, 0}, {0, 0, 0}, false},
          {"sphere to sphere, in", true, true, {1.48f, 0, 0}, {0, 0, 0}, true}}) {
        Engine e;
        GameObject& v = e.createObject("volume");
        if (c.sphereVolume) {
            auto& s = v.addComponent<SphereCollider>();
            s.setRadius(1.f);
            s.setTrigger(true);
        } else {
            auto& b = v.addComponent<BoxCollider>();
            b.setSize(Vec3(2));
            b.setTrigger(true);
        }
        auto& heard = v.addComponent<PhysicsRecorder>();
        GameObject& o = e.createObject("body");
        o.transform().setPosition(c.at);
        o.transform().setEulerAngles(c.turn);
        if (c.sphereBody)
            o.addComponent<SphereCollider>().setRadius(0.5f);
        else
            o.addComponent<BoxCollider>().setSize(Vec3(1));
        o.addComponent<Rigidbody>().setKinematic(true);
        Step(e, 2);
        EXPECT_EQ(heard.count("enter", "body"), c.meets ? 1 : 0) << c.what;
    }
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

// A volume whose mask leaves out a body's group never hears of it, and one that sees the
// group, added later while the body stands inside, reports its enter.
TEST_F(PhysicsTriggerTest, AVolumeSeesOnlyTheGroupsOfItsMask) {
    constexpr CollisionMask Cars = 1u << 8;
    GameObject& blind = volume();
    blind.getComponent<BoxCollider>()->setFilter(
        {CollisionGroup::Default, CollisionGroup::All & ~Cars});
    GameObject& c = car({0, 0, 0});
    c.getComponent<BoxCollider>()->setFilter({Cars, CollisionGroup::All});
    Step(engine, 3);
    EXPECT_EQ(rec(blind).count("enter"), 0);
    GameObject& seeing = volume({1, 0, 0});
    Step(engine);
    EXPECT_EQ(rec(seeing).count("enter", "car"), 1);
    EXPECT_EQ(rec(blind).count("enter"), 0);
    seeing.setActive(false);
    c.transform().setPosition({0, 0, 30});
    Step(engine);
    c.transform().setPosition({0, 0, 0});
    Step(engine);
    EXPECT_EQ(rec(blind).count("enter"), 0) << "with no volume left that sees cars";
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
