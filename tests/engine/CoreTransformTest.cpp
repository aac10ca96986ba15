/*
 * Checks how a Transform keeps position, rotation and scale consistent between world space and its
 * parent's space. Each test builds a small hierarchy in a fresh Engine, sets values in one space
 * and reads them back in the other, within a tolerance. The expected numbers rest on one
 * convention: a heading of 90 degrees turns +Z onto +X. The last part covers what reparenting does
 * to placement, to activation and to the OnEnable and OnDisable calls. No frame is stepped, so
 * every result must be there as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace hw;

namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    // The comparison is written so that a NaN in the actual vector fails it.
    if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) {
    // Compares where the axes end up instead of the quaternion components, because q and -q are
    // the same rotation.
    for (const Vec3& axis : {math::Right, math::Up, math::Forward})
        if (glm::length(a * axis - b * axis) > eps)
            return ::testing::AssertionFailure() << "rotations differ on an axis";
    return ::testing::AssertionSuccess();
}

// Degrees about the vertical axis. Compare it through an angle difference where the value may fall
// on either side of 0 or 360.
float Heading(const Transform& t) {
    return t.eulerAngles().y;
}

}  // namespace

TEST(CoreTransform, RotateAroundAJointTurnsPositionAndHeading) {
    // A road piece is turned about the joint it shares with its neighbour.
    const float s20 = std::sin(glm::radians(20.f)), c20 = std::cos(glm::radians(20.f));
    struct Case {
        Vec3 position;
        float heading;
        Vec3 joint;
        float degrees;
        Vec3 newPosition;
        float newHeading;
    };
    // In the fourth case the piece lies (0, 0, 5) from its joint; a quarter turn makes that (5, 0,
    // 0), so it lands at (10, 0, 0) and its heading goes from 90 to 180. The third case shows that
    // a turn of -20 reads back as 340.
    const std::vector<Case> cases = {
        {{0, 0, 10}, 0, {0, 0, 0}, 90, {10, 0, 0}, 90},
        {{0, 0, 10}, 0, {0, 0, 0}, 180, {0, 0, -10}, 180},
        {{0, 0, 10}, 0, {0, 0, 0}, -20, {-10 * s20, 0, 10 * c20}, 340},
        {{5, 0, 5}, 90, {5, 0, 0}, 90, {10, 0, 0}, 180},
        {{0, 2, 0}, 270, {0, 2, 0}, 180, {0, 2, 0}, 90},  // about its own origin: turns in place
        {{20, 0, 0}, 0, {10, 0, 10}, 360, {20, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        Transform& piece = engine.createObject("piece").transform();
        piece.setPosition(c.position);
        piece.setEulerAngles({0, c.heading, 0});
        piece.rotateAround(c.joint, math::Up, c.degrees);
        EXPECT_TRUE(Near(piece.position(), c.newPosition)) << c.degrees;
        // The difference is tested against 0, so a full turn that reads slightly under 360 still
        // matches a heading of 0.
        EXPECT_NEAR(math::DeltaAngle(Heading(piece), c.newHeading), 0.f, 1e-3f) << c.degrees;
    }

    // A piece inside a turned parent turns in world space just the same.
    Engine engine;
    Transform& parent = engine.createObject("road").transform();
    parent.setPosition({100, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    Transform& tile = engine.createObject("tile", &parent).transform();
    tile.setPosition({100, 0, 10});
    tile.setEulerAngles({0, 0, 0});
    // The offset (0, 0, 10) from the pivot becomes (10, 0, 0), hence (110, 0, 0). The tile's
    // heading then equals its parent's 90, which leaves no local rotation.
    tile.rotateAround({100, 0, 0}, math::Up, 90);
    EXPECT_TRUE(Near(tile.position(), {110, 0, 0}));
    EXPECT_NEAR(Heading(tile), 90.f, 1e-3f);
    EXPECT_TRUE(SameRotation(tile.localRotation(), math::Identity()));
}

TEST(CoreTransform, WorldAndLocalUnderATurnedScaledParent) {
    Engine engine;
    Transform& parent = engine.createObject("parent").transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Transform& child = engine.createObject("child", &parent).transform();

    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0) and moves to (12, 0, 0).
    child.setLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
    // The way back undoes those steps in reverse: (0, 0, 4) from the parent turns back to (-4, 0,
    // 0) and halves to (-2, 0, 0).
    child.setPosition({10, 0, 4});
    EXPECT_TRUE(Near(child.localPosition(), {-2, 0, 0}));

    child.setLocalEulerAngles({0, 30, 0});
    EXPECT_NEAR(child.eulerAngles().y, 120.f, 1e-3f);
    // A world heading of 0 under a parent at 90 needs -90 locally, which reads as 270.
    child.setEulerAngles({0, 0, 0});
    EXPECT_NEAR(child.localEulerAngles().y, 270.f, 1e-3f);
    EXPECT_TRUE(Near(child.forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(parent.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(parent.right(), {0, 0, -1}));
}

TEST(CoreTransform, TransformPointRoundTripsThroughAChain) {
    Engine engine;
    Transform& a = engine.createObject("a").transform();
    a.setPosition({3, -1, 7});
    a.setEulerAngles({10, 40, -15});
    // Uneven scale above a rotated child gives a sheared world matrix, which no single position,
    // rotation and scale can express. Points therefore have to pass through each level of the
    // chain.
    a.setLocalScale({1, 2, 0.5f});
    Transform& b = engine.createObject("b", &a).transform();
    b.setLocalPosition({-2, 4, 1});
    b.setLocalEulerAngles({0, -70, 30});
    b.setLocalScale({3, 3, 3});
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-5, 0.5f, 9)}) {
        Vec3 world = b.transformPoint(p);
        EXPECT_TRUE(Near(b.inverseTransformPoint(world), p, 1e-3f));
        EXPECT_TRUE(Near(Vec3(b.localToWorld() * Vec4(p, 1)), world, 1e-3f));
        EXPECT_TRUE(Near(Vec3(b.worldToLocal() * Vec4(world, 1)), p, 1e-3f));
    }
    EXPECT_TRUE(Near(b.position(), a.transformPoint(b.localPosition())));
    EXPECT_TRUE(Near(b.inverseTransformDirection(b.transformDirection({0, 0, 1})), {0, 0, 1}));
}

// With true, setParent recomputes the local values so that the object stays put in the world; with
// false, it keeps the local values and the object moves.
TEST(CoreTransform, SetParentKeepsWorldPlacementOrLocalValues) {
    Engine engine;
    Transform& parent = engine.createObject("parent").transform();
    parent.setPosition({0, 0, 10});
    parent.setEulerAngles({0, 180, 0});
    parent.setLocalScale({2, 2, 2});

    Transform& kept = engine.createObject("kept").transform();
    kept.setPosition({1, 2, 3});
    kept.setEulerAngles({0, 45, 0});
    kept.setParent(&parent, true);
    EXPECT_TRUE(Near(kept.position(), {1, 2, 3}));
    EXPECT_NEAR(kept.eulerAngles().y, 45.f, 1e-3f);
    EXPECT_TRUE(Near(kept.lossyScale(), {1, 1, 1}));  // the world size stays too
    // Half the size locally, to cancel the parent's scale of 2.
    EXPECT_TRUE(Near(kept.localScale(), {0.5f, 0.5f, 0.5f}));
    kept.setParent(nullptr, true);
    EXPECT_TRUE(Near(kept.position(), {1, 2, 3}));
    EXPECT_TRUE(Near(kept.localScale(), {1, 1, 1}));

    Transform& moved = engine.createObject("moved").transform();
    moved.setPosition({1, 0, 0});
    moved.setParent(&parent, false);
    EXPECT_TRUE(Near(moved.localPosition(), {1, 0, 0}));
    // Local (1, 0, 0) doubles to (2, 0, 0), the half turn makes it (-2, 0, 0), and the parent's
    // position adds 10 on z.
    EXPECT_TRUE(Near(moved.position(), {-2, 0, 10}));
    EXPECT_EQ(moved.gameObject().path(), "parent/moved");

    // A parent cannot go below its own child.
    parent.setParent(&moved, true);
    // The call that would close a loop changes neither link.
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(moved.parent(), &parent);
}

namespace {
class Switch : public Behaviour {
  public:
    std::vector<std::string> calls;
    void OnEnable() override { calls.push_back("on"); }
    void OnDisable() override { calls.push_back("off"); }
};
}  // namespace

TEST(CoreTransform, ReparentingFollowsTheNewParentsActivation) {
    Engine engine;
    GameObject& hidden = engine.createObject("hidden");
    hidden.setActive(false);
    GameObject& shown = engine.createObject("shown");
    GameObject& item = engine.createObject("item");
    Switch& s = item.addComponent<Switch>();

    item.transform().setParent(&hidden.transform());
    EXPECT_FALSE(item.activeInHierarchy());
    EXPECT_TRUE(item.activeSelf());
    item.transform().setParent(&shown.transform());
    EXPECT_TRUE(item.activeInHierarchy());
    // The first "on" comes from adding the component to an active object, the other two from the
    // moves. All three arrive without a frame being stepped.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"on", "off", "on"}));
}

TEST(CoreTransform, LookAtFacesTheTarget) {
    Engine engine;
    Transform& t = engine.createObject("camera").transform();
    t.setPosition({0, 5, 0});
    t.lookAt({10, 5, 0});
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
    EXPECT_NEAR(t.eulerAngles().y, 90.f, 1e-3f);
    t.rotate({0, 90, 0});
    EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
    // The offset is along the world axes: with the camera facing -Z, a local one would have ended
    // at (-1, 6, -1).
    t.translate({1, 1, 1});
    EXPECT_TRUE(Near(t.position(), {1, 6, 1}));
}
