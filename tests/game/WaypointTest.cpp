/*
 * Checks how a Waypoint fills possibleNodes with its neighbours when it starts, and what keeps a
 * slot from being filled. The fixture places waypoints and obstacles as box colliders in an engine
 * of its own, and start() then runs the one frame in which they link, so whatever affects linking
 * must be set before that call. Slots 0 to 5 mean ahead, behind, right, left, up and down, seen
 * from the waypoint itself. The later tests cover lists set by hand or too short, the marker and
 * its rigid body, and access to the fields by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/Waypoint.h"
#include "tests/support/ExposedFields.h"

using namespace hw;
using haulway::Waypoint;

namespace {

class WaypointTest : public ::testing::Test {
  protected:
    Engine engine;

    // A waypoint as the scenes make it: tag, a 1 m marker collider, a renderer.
    Waypoint& node(const std::string& name, const Vec3& at, float yaw = 0.f, size_t slots = 6) {
        GameObject& o = engine.createObject(name);
        o.setTag("Node");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        o.addComponent<BoxCollider>();
        o.addComponent<MeshRenderer>();
        auto& w = o.addComponent<Waypoint>();
        // The slots start out null. Tests pass another count to try a list that is shorter than
        // the six directions.
        w.possibleNodes.resize(slots);
        return w;
    }
    // Carries no tag unless the caller sets one, so it blocks the search without counting as a
    // waypoint.
    GameObject& obstacle(const std::string& name, const Vec3& at) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return o;
    }
    // Waypoints link when they start, before their first frame.
    void start() { engine.step(1.0 / 60.0); }

    // Empty slots show as "-", so a comparison checks the length of the list and the place of each
    // link as well as the names.
    static std::vector<std::string> slots(const Waypoint& w) {
        std::vector<std::string> out;
        for (const auto& h : w.possibleNodes)
            out.push_back(h ? h->name() : "-");
        return out;
    }
};

struct RangeCase {
    const char* what;
    float gapAhead;  // metres from the waypoint to the near face of the other's collider
    bool carInBetween;
    bool linked;
};

class WaypointRange : public WaypointTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(WaypointRange, LinksOnlyTheFirstColliderWithinSearchRange) {
    const RangeCase& c = GetParam();
    Waypoint& a = node("A", {0, 0, 0});
    // The collider is 1 m deep, so its centre lies half a metre past the near face: a gap of 9
    // puts B at z 9.5 with its face at 9, inside the range of 10, while a gap of 11 puts the face
    // outside it.
    node("B", {0, 0, c.gapAhead + 0.5f});
    // The car stands at z 4.5, in front of B. The search stops at the first collider, so A gets no
    // link although B is within range.
    if (c.carInBetween) obstacle("car", {0, 0, c.gapAhead / 2.f}).setTag("TrafficCar");
    start();
    // The gaps in the table are chosen around this default; if it changes, they have to change
    // too.
    EXPECT_EQ(a.searchRange, 10.f);
    EXPECT_EQ(slots(a)[0], c.linked ? "B" : "-") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WaypointRange,
                         ::testing::Values(RangeCase{"9 m ahead", 9.f, false, true},
                                           RangeCase{"11 m ahead", 11.f, false, false},
                                           RangeCase{"car in between", 9.f, true, false}));

// B is turned to look back at A, so each has the other ahead, in slot 0.
TEST_F(WaypointTest, FacingWaypointsLinkEachOtherAhead) {
    Waypoint& a = node("A", {0, 0, 0});
    Waypoint& b = node("B", {0, 0, 5}, 180.f);
    start();
    EXPECT_EQ(slots(a), (std::vector<std::string>{"B", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(slots(b), (std::vector<std::string>{"A", "-", "-", "-", "-", "-"}));
}

// Both look along +z. Each waypoint searches for itself, so one pair fills slot 0 in the rear one
// and slot 1 in the front one.
TEST_F(WaypointTest, FollowingWaypointsLinkAsAheadAndBehind) {
    Waypoint& rear = node("rear", {0, 0, 0});
    Waypoint& front = node("front", {0, 0, 5});
    start();
    EXPECT_EQ(slots(rear), (std::vector<std::string>{"front", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(slots(front), (std::vector<std::string>{"-", "rear", "-", "-", "-", "-"}));
}

TEST_F(WaypointTest, SlotsFollowTheWaypointsOwnAxes) {
    // Turned 90 degrees: ahead is +x, right is -z.
    Waypoint& w = node("W", {0, 0, 0}, 90.f);
    node("east", {4, 0, 0});
    node("west", {-4, 0, 0});
    node("south", {0, 0, -4});
    node("north", {0, 0, 4});
    start();
    // Measured along the world's axes, north would come first; turned with the waypoint, it is on
    // the left, in slot 3.
    EXPECT_EQ(slots(w), (std::vector<std::string>{"east", "west", "south", "north", "-", "-"}));
}

// A waypoint is known by its "Node" tag: the wall has none, and the one behind has lost its tag
// though it still has the component. Such a hit leaves the slot as it was instead of clearing it.
// "old" has no collider, so the search cannot find it.
TEST_F(WaypointTest, ANearestHitThatIsNoWaypointKeepsTheSlot) {
    Waypoint& w = node("W", {0, 0, 0});
    GameObject& old = engine.createObject("old");
    w.possibleNodes[0] = &old;
    w.possibleNodes[1] = &old;
    obstacle("wall", {0, 0, 3});  // untagged, ahead
    node("behind", {0, 0, -3}).gameObject().setTag("Untagged");
    start();
    EXPECT_EQ(slots(w), (std::vector<std::string>{"old", "old", "-", "-", "-", "-"}));
}

TEST_F(WaypointTest, VerticalSlotsOnlyWithVertNode) {
    Waypoint& flat = node("flat", {0, 0, 0});
    GameObject& keep4 = engine.createObject("keep4");
    GameObject& keep5 = engine.createObject("keep5");
    flat.possibleNodes[4] = &keep4;
    flat.possibleNodes[5] = &keep5;
    node("above", {0, 4, 0});
    node("below", {0, -4, 0});
    // Placed 20 m away, beyond the search range, so that the two groups cannot link to each other.
    Waypoint& ramp = node("ramp", {20, 0, 0});
    ramp.VertNode = true;
    node("ramp top", {20, 4, 0});
    node("ramp foot", {20, -4, 0});
    start();
    EXPECT_EQ(slots(flat)[4], "keep4");
    EXPECT_EQ(slots(flat)[5], "keep5");
    EXPECT_EQ(slots(ramp)[4], "ramp top");
    EXPECT_EQ(slots(ramp)[5], "ramp foot");
}

// Both neighbours are well within range, yet the empty slot stays empty and the list stays at two
// entries.
TEST_F(WaypointTest, ManualListIsKeptExactly) {
    Waypoint& w = node("W", {0, 0, 0}, 0.f, 2);
    GameObject& hand = engine.createObject("hand");
    w.manual = true;
    w.possibleNodes[1] = &hand;
    node("ahead", {0, 0, 3});
    node("right", {3, 0, 0});
    start();
    EXPECT_EQ(slots(w), (std::vector<std::string>{"-", "hand"}));
}

TEST_F(WaypointTest, ShortListGrowsWithAWarning) {
    Waypoint& w = node("W", {0, 0, 0}, 0.f, 1);
    node("left", {-3, 0, 0});
    // Must exist before start(), since the warning is logged while the waypoints link.
    LogCapture log;
    start();
    // Left is slot 3, so a list of one has to grow to four entries to hold it.
    EXPECT_EQ(slots(w), (std::vector<std::string>{"-", "-", "-", "left"}));
    EXPECT_TRUE(log.contains("has 1 slots in possibleNodes"));
}

// The three stand 30 m apart, out of each other's range, and differ in their body and flag.
TEST_F(WaypointTest, CreationHidesTheMarkerAndSwitchesCollisionsOff) {
    Waypoint& plain = node("plain", {0, 0, 0});
    Waypoint& solid = node("solid", {0, 0, 30});
    auto& solidBody = solid.gameObject().addComponent<Rigidbody>();
    // Kinematic, so that gravity does not move the waypoint during the step.
    solidBody.setKinematic(true);
    solid.noCollisions = false;
    auto& plainBody = plain.gameObject().addComponent<Rigidbody>();
    plainBody.setKinematic(true);
    Waypoint& bare = node("bare", {0, 0, 60});
    bare.noCollisions = false;
    LogCapture log;
    start();
    EXPECT_FALSE(plain.gameObject().getComponent<MeshRenderer>()->enabled());
    // Go by these checks rather than the flag's name: the body loses its collisions where
    // noCollisions is false and keeps them where the flag is left at its default. With the flag
    // false and no body, as on "bare", there is only a warning.
    EXPECT_FALSE(solidBody.detectCollisions());
    EXPECT_TRUE(plainBody.detectCollisions());
    EXPECT_TRUE(log.contains("'bare' should switch off its rigid body's collisions"));
    EXPECT_FALSE(plain.IsInvoking("TrafficLightCheck"));
}

// Each exposed name reaches its own member, and references read as paths but cannot be
// set from outside.
TEST_F(WaypointTest, ExposesEachFieldByNameAndTheCheck) {
    Waypoint& w = node("W", {0, 0, 0}, 0.f, 2);
    const ExposedType& type = Waypoint::Exposed();
    // Makes a reader that looks at the member when it is called, not now, so it sees the value
    // written by name. It refers to the waypoint's own field and must not outlive it.
    auto read = [](const auto& member) { return [&member] { return Json(member); }; };
    haulway::testing::ExpectSetByNameReadsBack(type, &w,
                                               {{"searchRange", 25.5, read(w.searchRange)},
                                                {"manual", true, read(w.manual)},
                                                {"actionNode", true, read(w.actionNode)},
                                                {"VertNode", true, read(w.VertNode)},
                                                {"trafficNode", true, read(w.trafficNode)},
                                                {"redLight", true, read(w.redLight)},
                                                {"noCollisions", false, read(w.noCollisions)}});

    GameObject& post = engine.createObject("Post");
    w.trafficLight = &post;
    w.possibleNodes[1] = &post;
    EXPECT_EQ(type.get(&w, "trafficLight"), "Post");
    // An empty slot reads as null and keeps its place in the list.
    EXPECT_EQ(type.get(&w, "possibleNodes"), Json::parse(R"([null, "Post"])"));
    for (const char* reference : {"trafficLight", "possibleNodes"})
        EXPECT_THROW(type.set(&w, reference, Json("Post")), ExposureError) << reference;

    post.addComponent<haulway::TrafficLight>().redLight = true;
    // Cleared first, because the field was set by name above; the true below can then only come
    // from the light.
    w.redLight = false;
    type.call(&w, "TrafficLightCheck", {});
    EXPECT_TRUE(w.redLight) << "the check takes the light's colour";
}

}  // namespace
