/*
 * Checks how rigid bodies and their transforms drive each other, by letting a scene run and
 * reading the result back. Each test builds objects in the fixture's engine, advances it with Step
 * or stepFrames, and then reads the transforms, the body's velocity or the calls a PhysicsRecorder
 * has gathered. One step is a sixtieth of a second, so 60 steps at 1 m/s move a body by 1 m, and
 * the expected numbers rest on that. For dynamic bodies the simulation writes the transform; for
 * kinematic ones the transform leads.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/PhysicsTestKit.h"

using namespace hw;
using namespace hw::testkit;

namespace {

class PhysicsBodyTest : public ::testing::Test {
  protected:
    // Declared before world, which is taken from it: members are initialised in the order they are
    // declared.
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    // A static floor 50 m square. Its centre is at -0.5 and it is 1 m thick, so its top lies at y
    // = 0 and a unit crate at rest has its centre at 0.5. Call it once per test, as each call adds
    // another floor.
    GameObject& ground() {
        GameObject& g = Box(engine, "ground", {0, -0.5f, 0}, {50, 1, 50});
        g.setTag("Ground");
        g.addComponent<PhysicsRecorder>();
        return g;
    }
    // The object must already carry a recorder, since the pointer is dereferenced unchecked.
    static PhysicsRecorder& rec(GameObject& o) { return *o.getComponent<PhysicsRecorder>(); }
};

TEST_F(PhysicsBodyTest, DynamicBodyFallsLandsAndReportsTheContactOnce) {
    GameObject& g = ground();
    GameObject& crate = Box(engine, "crate", {0, 3, 0}, Vec3(1));
    crate.addComponent<Rigidbody>().setMass(10.f);
    crate.addComponent<PhysicsRecorder>();

    // The crate's underside starts 2.5 m above the ground, a fall of about 0.71 s or 43 steps. The
    // 30 steps here are therefore all in free fall, and the height may not rise in any of them.
    float lastY = 3.f;
    for (int i = 0; i < 30; ++i) {
        Step(engine);
        EXPECT_LE(crate.transform().position().y, lastY + 1e-4f) << "step " << i;
        lastY = crate.transform().position().y;
    }
    ASSERT_LT(lastY, 2.9f);  // the pose reaches the transform
    for (int i = 0; i < 120; ++i)
        Step(engine);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on the ground

    // The crate has rested for well over a second by now, so a count of one shows that lasting
    // contact is not reported again at each step. It is an ASSERT because front() below needs an
    // entry.
    ASSERT_EQ(rec(crate).count("collision"), 1);
    EXPECT_EQ(rec(g).count("collision", "crate"), 1);
    const Collision& hit = rec(crate).collisions.front();
    EXPECT_EQ(hit.gameObject->tag(), "Ground");
    // The ground has a collider but no body, so there is none to name.
    EXPECT_FALSE(hit.rigidbody);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts.front().normal.y, 1.f, 1e-3f);  // from the ground up to the crate
    EXPECT_NEAR(hit.contacts.front().point.y, 0.f, 0.05f);
    // Fallen 2.5 m: about 7 m/s downwards when it touched.
    EXPECT_LT(hit.relativeVelocity.y, -6.f);
    EXPECT_GT(hit.relativeVelocity.y, -7.5f);
    // The ground hears of the same contact from its own side: the other object is the crate, and
    // the normal and the relative velocity are reversed.
    const Collision& seenByGround = rec(g).collisions.front();
    EXPECT_EQ(seenByGround.gameObject.get(), &crate);
    EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.f, 1e-3f);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -hit.relativeVelocity.y, 1e-3f);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    ground();
    GameObject& car = Box(engine, "car", {0, 0.5f, -5}, Vec3(1));
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<PhysicsRecorder>();
    GameObject& crate = Box(engine, "crate", {0, 0.5f, 0}, Vec3(1));
    crate.addComponent<Rigidbody>();
    crate.addComponent<PhysicsRecorder>();
    Step(engine, 10);  // settle

    // The car's front face starts at z = -4.5 and the crate's near face at -0.5, so they meet
    // after about 20 of the 40 moves. Moving a little before each step is what gives the car a
    // speed to push with.
    for (int i = 0; i < 40; ++i) {
        car.transform().translate({0, 0, 0.2f});
        Step(engine);
    }
    EXPECT_NEAR(car.transform().position().z, 3.f, 1e-4f);  // the simulation never moves it
    // No velocity was set: it follows from the transform's movement, 0.2 m in a sixtieth of a
    // second, which is 12 m/s.
    EXPECT_NEAR(car.getComponent<Rigidbody>()->velocity().z, 12.f, 0.1f);
    // The car ends at z = 3 with its front face at 3.5, so a crate not overlapping it has its
    // centre near 4 or beyond.
    EXPECT_GT(crate.transform().position().z, 3.4f);  // pushed ahead of the car
    EXPECT_EQ(rec(car).count("collision", "crate"), 1);
    EXPECT_EQ(rec(crate).count("collision", "car"), 1);
    // Kinematic against static: no contact.
    EXPECT_EQ(rec(car).count("collision", "ground"), 0);
}

TEST_F(PhysicsBodyTest, VelocityForcesAndDetectCollisions) {
    GameObject& g = ground();
    GameObject& ball = engine.createObject("ball");
    ball.transform().setPosition({0, 5, 0});
    ball.addComponent<SphereCollider>();
    auto& body = ball.addComponent<Rigidbody>();
    body.setMass(2.f);
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    Step(engine, 60);
    EXPECT_NEAR(ball.transform().position().x, 1.f, 0.02f);
    EXPECT_NEAR(ball.transform().position().y, 5.f, 1e-4f);

    // Impulses and velocity changes show in velocity() at once, with no step in between.
    body.addForce({0, 0, 4}, ForceMode::Impulse);  // 2 m/s for 2 kg
    EXPECT_NEAR(body.velocity().z, 2.f, 1e-4f);
    // This mode leaves the mass out: 2 + 1 = 3 m/s, where an impulse of 1 would have added only
    // 0.5.
    body.addForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().z, 3.f, 1e-4f);

    // Collisions off: it falls through the ground without a report.
    body.setUseGravity(true);
    body.setDetectCollisions(false);
    // In these 2 s the ball drifts to about x = 3, z = 6, still far inside the ground's 25 m half
    // width, so it passes through the ground and not beside it.
    Step(engine, 120);
    EXPECT_LT(ball.transform().position().y, -1.f);
    EXPECT_EQ(rec(g).count("collision"), 0);

    LogCapture log;
    body.setMass(-1.f);
    EXPECT_TRUE(log.contains("mass must be a positive number"));
    // The refused value leaves the mass set earlier in place.
    EXPECT_EQ(body.mass(), 2.f);
}

TEST_F(PhysicsBodyTest, BodyKeepsVelocityWhileDeactivatedAndColliderFallsBackToStatic) {
    GameObject& o = Box(engine, "thing", {0, 0, 10}, Vec3(1));
    auto& body = o.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({0, 0, 6});
    o.setActive(false);
    EXPECT_NEAR(body.velocity().z, 6.f, 1e-4f);
    o.setActive(true);
    // Half a second at 6 m/s is 3 m, from z = 10 to 13. A velocity lost while the object was off
    // would leave it at 10.
    Step(engine, 30);
    EXPECT_NEAR(o.transform().position().z, 13.f, 0.05f);

    // Without its body the collider stays in the world as a static one.
    engine.destroyImmediate(body);
    // The reference to the body is dead from here on. Had the motion outlived the body, these 30
    // steps would carry the object on to z = 16.
    Step(engine, 30);
    EXPECT_NEAR(o.transform().position().z, 13.f, 0.05f);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &o);
}

TEST_F(PhysicsBodyTest, EngineFramesStepThePhysicsAtSixtyHertz) {
    GameObject& crate = Box(engine, "crate", {0, 10, 0}, Vec3(1));
    crate.addComponent<Rigidbody>();
    engine.stepFrames(60);  // one second
    // Free fall from 10 m with no ground: 10 - 4.905 = 5.095. The tolerance leaves room for the
    // error of summing up fixed steps.
    EXPECT_NEAR(crate.transform().position().y, 10.f - 0.5f * 9.81f, 0.2f);
    engine.time().timeScale = 0.f;
    float y = crate.transform().position().y;
    engine.stepFrames(30);
    // Compared exactly, since with time stopped not even a small drift is allowed.
    EXPECT_EQ(crate.transform().position().y, y);
}

// Components are found by their own class (one no other class derives from, such as a
// box collider) or by a class they derive from, on an object and below it, depth first,
// the hidden ones only when asked for.
TEST_F(PhysicsBodyTest, CollidersAreFoundByTheirOwnClassOrTheirBase) {
    GameObject& truck = engine.createObject("truck");
    auto& truckBox = truck.addComponent<BoxCollider>();
    GameObject& cab = engine.createObject("cab", &truck.transform());
    auto& cabBall = cab.addComponent<SphereCollider>();
    auto& cabBox = cab.addComponent<BoxCollider>();
    // Created before the seat but second among the truck's children. Depth first, the seat below
    // the cab comes ahead of it, so the expected lists tell tree order from creation order.
    GameObject& hidden = engine.createObject("hidden", &truck.transform());
    auto& hiddenBox = hidden.addComponent<BoxCollider>();
    hidden.setActive(false);
    GameObject& seat = engine.createObject("seat", &cab.transform());
    auto& seatBox = seat.addComponent<BoxCollider>();

    // getComponent looks at the object alone: the sphere on the cab below does not count.
    EXPECT_EQ(truck.getComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(cab.getComponent<SphereCollider>(), &cabBall);
    EXPECT_EQ(cab.getComponent<BoxCollider>(), &cabBox);
    EXPECT_EQ(cab.getComponent<Collider>(), &cabBall) << "the first of its colliders";
    EXPECT_EQ(cab.getComponents<Collider>(), (std::vector<Collider*>{&cabBall, &cabBox}));
    EXPECT_EQ(cab.getComponents<BoxCollider>(), std::vector<BoxCollider*>{&cabBox});

    std::vector<BoxCollider*> boxes;
    truck.getComponentsInChildren(boxes);
    EXPECT_EQ(boxes, (std::vector<BoxCollider*>{&truckBox, &cabBox, &seatBox}));
    boxes.clear();
    truck.getComponentsInChildren(boxes, true);
    EXPECT_EQ(boxes, (std::vector<BoxCollider*>{&truckBox, &cabBox, &seatBox, &hiddenBox}));
    std::vector<Collider*> all;
    truck.getComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Collider*>{&truckBox, &cabBall, &cabBox, &seatBox}));
    // The object the search starts from is skipped too when it is inactive.
    EXPECT_EQ(hidden.getComponentInChildren<BoxCollider>(), nullptr);
    EXPECT_EQ(hidden.getComponentInChildren<BoxCollider>(true), &hiddenBox);
}

}  // namespace
