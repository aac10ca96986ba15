/*
 * Drives traffic cars and walkers frame by frame along small made-up roads and compares speed,
 * place, waypoints and clips with worked cases. A test lays waypoints, adds a car, steps the
 * engine and reads the car's state back. Two things steer a car: it heads for `curNode`, and on
 * coming near takes a next waypoint and keeps the old one as `preNode`; and its look-ahead sets
 * `speed` by what stands in the way, with a wait of two seconds before a stopped car sets off
 * again. Expected values depend on how many frames of 1/60 s have run.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/Animation.h"
#include "engine/scene/Camera.h"
#include "game/testscenes/TrafficTestScene.h"
#include "game/traffic/AI.h"
#include "game/traffic/PlayerBodies.h"
#include "tests/game/TrafficTestKit.h"

using namespace hw;
using haulway::AI;
using haulway::Waypoint;

namespace {

// GoogleTest builds a new fixture for each test, so no test meets another's objects. Within one
// test the scene is kept, so a loop over cases has to destroy its own cars and trucks, or the next
// case's car would meet them on the same road.
struct TrafficAITest : ::testing::Test, haulway::testing::TrafficScene {};

TEST_F(TrafficAITest, ArrivesWithinEightMetresAndDoesNotMoveThatFrame) {
    struct Case {
        float gap;
        bool arrives;
    };
    // The gaps sit on either side of the arrival range: 8 m counts as arrived, 8.01 m does not and
    // the car drives on. At 6 m/s a frame of 1/60 s moves it 0.1 m, the z expected below.
    for (Case c : {Case{8.f, true}, Case{8.01f, false}}) {
        GameObject& next = node("next", {0, 0, 40});
        GameObject& target = node("target", {0, 0, c.gap}, {&next});
        AI& ai = car("car", {0, 0, 0}, 6.f, &target);
        step();
        const float z = ai.transform().position().z;
        if (c.arrives) {
            EXPECT_EQ(ai.curNode.get(), &next) << c.gap;
            EXPECT_EQ(ai.preNode.get(), &target);
            EXPECT_EQ(z, 0.f) << "a car that arrives does not move in that frame";
        } else {
            EXPECT_EQ(ai.curNode.get(), &target) << c.gap;
            EXPECT_NEAR(z, 6.f / 60.f, 1e-5f);
        }
        for (GameObject* o : {&next, &target, &ai.gameObject()})
            engine.destroyImmediate(*o);
    }
}

TEST_F(TrafficAITest, FollowsTheCarAheadOneSlowerAndCreepsBehindAStandingOne) {
    struct Case {
        float ahead, follower;
    };
    GameObject& far = node("far", {0, 0, 300});
    // The follower takes the speed ahead less one: 5 gives 4, and 1 gives exactly 0. Where that
    // would fall below zero, as with 0.5 or 0, it gets 1 instead and creeps closer.
    for (Case c : {Case{5.f, 4.f}, Case{0.5f, 1.f}, Case{1.f, 0.f}, Case{0.f, 1.f}}) {
        AI& front = car("front", {0, 0, 12}, 0.f, &far);
        front.setEnabled(false);  // holds its speed
        front.speed = c.ahead;
        AI& back = car("back", {0, 0, 0}, 10.f, &far);
        step();
        EXPECT_EQ(back.speed, c.follower) << "car ahead at " << c.ahead;
        engine.destroyImmediate(front.gameObject());
        engine.destroyImmediate(back.gameObject());
    }
}

TEST_F(TrafficAITest, StandsInsteadOfCreepingIntoACarCloseAhead) {
    GameObject& far = node("far", {0, 0, 300});
    AI& front = car("front", {0, 0, 8}, 0.f, &far);
    front.setEnabled(false);
    front.speed = 0.f;
    AI& back = car("back", {0, 0, 0}, 10.f, &far);
    runFor(10.0);
    // Measured from the follower's origin to a point 2 m short of the front car's, so it starts at
    // 8 - 2 - 0 = 6 m. Creeping at 1 m/s for all of the 10 s would use up more than that, so only
    // a stop on the way can leave a gap near `StopGap`.
    const float gap = front.transform().position().z - 2.f - back.transform().position().z;
    EXPECT_EQ(back.speed, 0.f);
    EXPECT_GT(gap, AI::StopGap - 1.f) << "stopped short of the car ahead";
    EXPECT_LE(gap, AI::StopGap);
}

TEST_F(TrafficAITest, StopsForTheTruckOrTrailerWithinFifteenMetres) {
    struct Case {
        const char* tag;
        float gap;
        bool stops;
    };
    GameObject& far = node("far", {0, 0, 300});
    // Both tags are tried just inside and just outside 15 m, so a range that held for the truck
    // but not for the trailer would show. Beyond it the car keeps its full 10; it does not slow
    // down by degrees.
    for (Case c : {Case{"Player", 14.f, true}, Case{"Player", 16.f, false},
                   Case{"Trailer", 14.f, true}, Case{"Trailer", 16.f, false}}) {
        AI& ai = car("car", {0, 0, 0}, 10.f, &far);
        GameObject& truck = truckAhead({0, 0, 0}, c.gap, c.tag);
        step();
        EXPECT_EQ(ai.speed, c.stops ? 0.f : 10.f) << c.tag << " at " << c.gap;
        engine.destroyImmediate(truck);
        engine.destroyImmediate(ai.gameObject());
    }
}

TEST_F(TrafficAITest, StopsForATruckAskewOnTheGroundItIsAboutToCoverThatTheRayMisses) {
    // The car (1.8 m wide, facing +z) looks along its middle; a truck coming across its way
    // askew reaches into it with a corner first, and a car turning toward its waypoint
    // covers ground to the side of its ray.
    struct Case {
        const char* what;
        hw::Vec3 waypoint, truck;
        float yaw;
        bool stops;
    };
    // The last two cases keep the same truck and mirror only the waypoint. The truck at (7, 7)
    // lies on the straight line from the origin to (12, 12), so it stops a car about to turn that
    // way; with the waypoint at (-12, 12) the car turns from it and keeps its speed.
    for (Case c : {Case{"a corner in the car's way", {0, 0, 300}, {3.7f, 0, 8}, 40.f, true},
                   Case{"beside the car's way", {0, 0, 300}, {4.3f, 0, 8}, 0.f, false},
                   Case{"on the way to its waypoint", {12, 0, 12}, {7, 0, 7}, 45.f, true},
                   Case{"where a turn does not go", {-12, 0, 12}, {7, 0, 7}, 45.f, false}}) {
        GameObject& next = node("next", c.waypoint);
        AI& ai = car("car", {0, 0, 0}, 10.f, &next);
        GameObject& truck = truckAhead({0, 0, 0}, 0.f);
        truck.transform().setPosition(c.truck);
        truck.transform().setEulerAngles({0.f, c.yaw, 0.f});
        step();
        EXPECT_EQ(ai.speed, c.stops ? 0.f : 10.f) << c.what;
        for (GameObject* o : {&truck, &ai.gameObject(), &next})
            engine.destroyImmediate(*o);
    }
}

TEST_F(TrafficAITest, BehindACarAheadItStillStopsForATruckStandingNearerAcrossItsWay) {
    // The ray meets the car ahead; the truck's corner reaches into the way between them
    // (a truck coming askew out of a side street), and only nearer than the car ahead does
    // it count.
    struct Case {
        float truckZ;
        bool stops;
    };
    // The front car at z = 14 drives at 6, so following it gives 5. A truck at z = 8 is nearer and
    // brings the speed to 0; one at z = 22 is beyond the front car, and the 5 stands.
    for (Case c : {Case{8.f, true}, Case{22.f, false}}) {
        GameObject& far = node("far", {0, 0, 300});
        AI& front = car("front", {0, 0, 14}, 0.f, &far);
        front.setEnabled(false);  // holds its speed
        front.speed = 6.f;
        AI& back = car("back", {0, 0, 0}, 10.f, &far);
        GameObject& truck = truckAhead({0, 0, 0}, 0.f);
        truck.transform().setPosition({3.7f, 0, c.truckZ});
        truck.transform().setEulerAngles({0.f, 40.f, 0.f});
        step();
        EXPECT_EQ(back.speed, c.stops ? 0.f : 5.f) << "truck at " << c.truckZ;
        for (GameObject* o : {&truck, &front.gameObject(), &back.gameObject(), &far})
            engine.destroyImmediate(*o);
    }
}

TEST_F(TrafficAITest, SeesTheTruckByTheSolidBoxesOfItsPartsNotItsVolumes) {
    // The truck's body box stands on a part under the tagged object, beside a trigger
    // volume that the car may drive through.
    for (bool solid : {true, false}) {
        GameObject& next = node("next", {0, 0, 300});
        AI& ai = car("car", {0, 0, 0}, 10.f, &next);
        GameObject& truck = engine.createObject("Player");
        truck.setTag("Player");
        truck.transform().setPosition({3.7f, 0, 8});
        truck.transform().setEulerAngles({0.f, 40.f, 0.f});
        // The part is given no tag, so its box is found only if the search goes down from the
        // tagged object.
        GameObject& body = engine.createObject("Body", &truck.transform());
        auto& box = body.addComponent<BoxCollider>();
        // Turned by 40 degrees, a box 2.5 wide and 6 long reaches 1.25 cos 40 + 3 sin 40 = 2.89 m
        // to the side. From x = 3.7 its corner comes to x = 0.81: inside the car's half width of
        // 0.9, but clear of the ray at x = 0.
        box.setSize({2.5f, 3.f, 6.f});
        box.setCenter({0.f, 1.5f, 0.f});
        box.setTrigger(!solid);
        step();
        EXPECT_EQ(ai.speed, solid ? 0.f : 10.f) << (solid ? "a solid part" : "a volume");
        for (GameObject* o : {&truck, &ai.gameObject(), &next})
            engine.destroyImmediate(*o);
    }
}

// The truck's boxes are gathered now and then, but what the traffic sees follows each
// frame's truck: a part switched on or off, a trailer coming or going, a part destroyed.
TEST_F(TrafficAITest, TheTrucksFootprintsFollowItsPartsEveryFrame) {
    GameObject& truck = engine.createObject("Player");
    truck.setTag("Player");
    auto part = [&](const char* name, Transform* parent) -> GameObject& {
        GameObject& o = engine.createObject(name, parent);
        o.addComponent<BoxCollider>().setSize({2.5f, 3.f, 6.f});
        return o;
    };
    GameObject& body = part("Body", &truck.transform());
    GameObject& cab = part("Cab", &truck.transform());
    haulway::PlayerBodies& seen = haulway::PlayerBodies::Of(engine);
    // Steps a frame before reading, so the count is what the traffic sees in the frame after the
    // change made just before the call.
    auto count = [&] {
        step();
        return seen.now().size();
    };
    EXPECT_EQ(count(), 2u);
    cab.setActive(false);
    EXPECT_EQ(count(), 1u) << "a part switched off";
    // The cab was switched off as a whole object, the body loses just its box. Either way the box
    // must drop out of the count, and come back once it is switched on again.
    body.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(count(), 0u) << "a box switched off";
    cab.setActive(true);
    body.getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(count(), 2u) << "both on again";
    GameObject& trailer = part("Trailer", nullptr);
    trailer.setTag("Trailer");
    EXPECT_EQ(count(), 3u) << "a trailer comes";
    engine.destroyImmediate(cab);
    EXPECT_EQ(count(), 2u) << "a part destroyed";
    engine.destroyImmediate(trailer);
    EXPECT_EQ(count(), 1u) << "the trailer goes";
    // Destroying the tagged object takes its last part, the body, with it, so the count goes from
    // 1 to 0.
    engine.destroyImmediate(truck);
    EXPECT_EQ(count(), 0u);
}

TEST_F(TrafficAITest, RegainsItsSpeedTwoSecondsAfterTheTruckLeavesTheRay) {
    GameObject& far = node("far", {0, 0, 300});
    AI& ai = car("car", {0, 0, 0}, 10.f, &far);
    GameObject& truck = truckAhead({0, 0, 0}, 10.f);
    // Three seconds is longer than the start-up wait, so a car that resumed by time alone would be
    // under way by now. The z of 0 shows that it stopped in the first frame, before it had moved.
    runFor(3.0);
    EXPECT_EQ(ai.speed, 0.f);
    EXPECT_EQ(ai.transform().position().z, 0.f);
    truck.transform().setPosition({30, 0, 0});
    step();
    EXPECT_TRUE(ai.waitForMove);
    // The wait began in the frame just stepped. After 1.9 s it is still running; 0.15 s more makes
    // about 2.07 s, past the two seconds. The margins keep the result from hanging on a single
    // frame.
    runFor(1.9);
    EXPECT_EQ(ai.speed, 0.f);
    runFor(0.15);
    EXPECT_EQ(ai.speed, 10.f);
    EXPECT_FALSE(ai.waitForMove);
}

TEST_F(TrafficAITest, AZoneChangeBehindTheTruckIsUndoneByTheNextLookAhead) {
    GameObject& far = node("far", {0, 0, 300});
    AI& ai = car("car", {0, 0, 0}, 10.f, &far);
    truckAhead({0, 0, 0}, 10.f);
    step();
    // The call overwrites `speed` at once, even for a standing car, so 20 is read back before
    // another frame runs. The look-ahead in the next step puts 0 back before the car moves, which
    // is why z is still 0 at the end.
    ai.UpdateSpeeds(false);
    EXPECT_EQ(ai.speed, 20.f);
    EXPECT_EQ(ai.defSpeed, 20.f);
    EXPECT_FALSE(ai.inCity);
    step();
    EXPECT_EQ(ai.speed, 0.f);
    EXPECT_EQ(ai.transform().position().z, 0.f);
}

TEST_F(TrafficAITest, WalkerPlaysItsClipBySpeed) {
    struct Case {
        float speed;
        const char* clip;  // null: keeps the clip it had
    };
    for (Case c : {Case{2.f, "walk"}, Case{0.f, "idle"}, Case{6.f, "run"}, Case{9.f, "run"},
                   Case{3.f, nullptr}, Case{5.f, nullptr}}) {
        engine.beginBatch();
        GameObject& far = node("far", {0, 0, 300});
        AI& walker = car("walker", {0, 0, 0}, c.speed, &far);
        walker.doesAnimations = true;
        auto& anim = walker.gameObject().addComponent<Animation>();
        for (const char* name : {"idle", "walk", "run", "before"})
            anim.addClip(name, {});
        // This clip belongs to none of the speeds and serves as a marker: if it is still playing
        // after the step, the walker chose nothing, as expected at 3 and 5, which lie between
        // walking and running.
        anim.Play("before");
        engine.endBatch();
        step();
        EXPECT_EQ(anim.playing(), c.clip ? c.clip : "before") << "at " << c.speed;
        engine.destroyImmediate(walker.gameObject());
        engine.destroyImmediate(far);
    }
}

TEST_F(TrafficAITest, CarsPlayNothingAndNamesLeftEmptyPlayNothing) {
    GameObject& far = node("far", {0, 0, 300});
    AI& walker = car("walker", {0, 0, 0}, 0.f, &far);
    auto& anim = walker.gameObject().addComponent<Animation>();
    anim.addClip("idle", {});
    step();
    EXPECT_EQ(anim.playing(), "") << "doesAnimations is off";
    walker.doesAnimations = true;
    // With the name emptied, a walker at speed 0 has nothing to play even though animations are
    // on. Putting the name back, with nothing else changed, starts the clip.
    walker.Action.clear();
    step();
    EXPECT_EQ(anim.playing(), "");
    walker.Action = "idle";
    step();
    EXPECT_EQ(anim.playing(), "idle");
}

TEST_F(TrafficAITest, WithoutBackTrackingTheOnlyWayBackEndsTheCar) {
    for (bool dontBackTrack : {true, false}) {
        GameObject& from = node("from", {0, 0, -20});
        GameObject& end = node("end", {0, 0, 5}, {&from});
        AI& ai = car("car", {0, 0, 0}, 10.f, &end);
        ai.dontBackTrack = dontBackTrack;
        ai.preNode = &from;
        step();
        EXPECT_EQ(ai.curNode.get(), dontBackTrack ? nullptr : &from);
        EXPECT_TRUE(ai.gameObject().activeSelf());
        // The car ends over two frames: arriving leaves `curNode` null with the car still active,
        // and the next frame finds no waypoint to head for and switches it off.
        step();
        EXPECT_EQ(ai.gameObject().activeSelf(), !dontBackTrack) << dontBackTrack;
        for (GameObject* o : {&from, &end, &ai.gameObject()})
            engine.destroyImmediate(*o);
    }
}

TEST_F(TrafficAITest, AnEmptyListEndsABackTrackFreeCarAtOnce) {
    GameObject& from = node("from", {0, 0, -20});
    // No entries at all, unlike a list whose one entry leads back: the car is switched off in the
    // very frame it arrives, and `curNode` becomes `preNode` instead of null.
    GameObject& end = node("end", {0, 0, 5});
    AI& ai = car("car", {0, 0, 0}, 10.f, &end);
    ai.dontBackTrack = true;
    ai.preNode = &from;
    step();
    EXPECT_FALSE(ai.gameObject().activeSelf());
    EXPECT_EQ(ai.curNode.get(), &from) << "returns preNode";
    EXPECT_EQ(ai.preNode.get(), &from);
}

TEST_F(TrafficAITest, EmptySlotsAreDrawnAgainAndTheListIsTheWaypointsOwn) {
    GameObject& a = node("a", {0, 0, 40});
    GameObject& b = node("b", {0, 0, -40});
    GameObject& at = node("at", {0, 0, 5}, {&a, &b, nullptr, nullptr});
    AI& ai = car("car", {0, 0, 0}, 10.f, &at);
    std::map<std::string, int> picked;
    // Two of the four slots are empty, so with even draws ten in a row miss about once in 1024
    // tries, which 200 rounds may well meet. Each real entry should come up about 100 times; the
    // bound of 60 leaves wide room for chance.
    for (int i = 0; i < 200; ++i) {
        ai.curNode = &at;
        GameObject* next = ai.FindNewNode();
        ai.newNode.reset();
        ++picked[next ? next->name() : "-"];
    }
    EXPECT_GT(picked["a"], 60);
    EXPECT_GT(picked["b"], 60);
    EXPECT_EQ(picked["-"], 0) << "ten unlucky draws fall back on the first entry there is";
    ASSERT_NE(ai.possibleNodes(), nullptr);
    EXPECT_EQ(ai.possibleNodes(), &waypoint(at).possibleNodes);
    waypoint(at).possibleNodes.emplace_back(&a);
    EXPECT_EQ(ai.possibleNodes()->size(), 5u) << "a live view, not a copy";
}

TEST_F(TrafficAITest, AMissingOrHiddenWaypointEndsTheCar) {
    AI& lost = car("lost", {0, 0, 0}, 10.f, nullptr);
    // In a scene without waypoints a new car starts with itself as `curNode`, so the missing
    // waypoint has to be made by hand.
    lost.curNode.reset();
    GameObject& hidden = node("hidden", {0, 0, 50});
    AI& ai = car("car", {0, 0, 0}, 10.f, &hidden);
    hidden.setActive(false);
    step();
    EXPECT_FALSE(lost.gameObject().activeSelf());
    EXPECT_FALSE(ai.gameObject().activeSelf());
}

// Heading into a piece that is not shown, a car the camera sees on its own road stands
// there until the piece is shown or the camera has turned from it; a way on linked only
// once the next piece is joined is taken then.
TEST_F(TrafficAITest, ACarHeadingIntoAHiddenPieceStandsWhileTheCameraSeesIt) {
    GameObject& eye = engine.createObject("camera");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    eye.transform().setPosition({0, 5, -40});
    eye.transform().lookAt({0, 0, 0});
    GameObject& beyond = node("beyond", {0, 0, 300});
    GameObject& hidden = node("hidden", {0, 0, 50}, {&beyond});
    GameObject& here = node("here", {0, 0, 0}, {&hidden});
    AI& ai = car("car", {0, 0, 4}, 10.f, &hidden);
    ai.preNode = &here;
    hidden.setActive(false);
    step(30);
    EXPECT_TRUE(ai.gameObject().activeSelf()) << "seen: it stands";
    EXPECT_EQ(ai.speed, 0.f);
    EXPECT_EQ(ai.transform().position().z, 4.f);
    hidden.setActive(true);  // the next piece is shown
    runFor(2.5);
    EXPECT_GT(ai.transform().position().z, 4.f) << "on its way again after its start-up";

    // A lane end whose joint is not linked yet: the car stands until it is.
    GameObject& end = node("end", {0, 0, 40});
    // One empty slot is not an empty list: it may still be filled. The car, 7 m off and so within
    // arrival range, ends up with a null `curNode` but stays on the road in the camera's sight and
    // looks again in later frames.
    waypoint(end).possibleNodes = {nullptr};
    AI& second = car("second", {0, 0, 33}, 10.f, &end);
    step(2);
    EXPECT_FALSE(second.curNode);
    EXPECT_TRUE(second.gameObject().activeSelf());
    waypoint(end).possibleNodes[0] = &beyond;  // the joint links the next piece
    step();
    EXPECT_EQ(second.curNode.get(), &beyond);

    // Out of the camera's sight, a car leaves the road as before.
    GameObject& gone = node("gone", {0, 0, 60});
    ai.curNode = &gone;
    gone.setActive(false);
    step();
    EXPECT_TRUE(ai.gameObject().activeSelf());
    // From z = -40 the camera now looks toward z = -100, with the car behind it. The same hidden
    // waypoint that made the car stand one frame ago now switches it off.
    eye.transform().lookAt({0, 5, -100});
    step();
    EXPECT_FALSE(ai.gameObject().activeSelf());
}

TEST_F(TrafficAITest, StartsFromTheNearestActiveWaypointOrItself) {
    AI& alone = car("alone", {0, 0, 0}, 10.f, nullptr);
    EXPECT_EQ(alone.curNode.get(), &alone.gameObject()) << "no waypoint in the scene";
    // Two waypoints lie 5 m off, and the one created first wins the tie. The hidden one is
    // nearest, at 1 m, and shows that inactive waypoints do not count.
    node("first", {5, 0, 0});
    node("tie", {-5, 0, 0});
    node("far", {50, 0, 0});
    node("near but hidden", {1, 0, 0}).setActive(false);
    AI& ai = car("car", {0, 0, 0}, 10.f, nullptr);
    EXPECT_EQ(ai.curNode->name(), "first");
    EXPECT_EQ(ai.speed, 10.f);
    EXPECT_EQ(ai.defSpeed, 10.f);
    EXPECT_TRUE(ai.inCity);
}

TEST_F(TrafficAITest, TurnsTowardItsWaypointAndPitchesWithTheHeight) {
    GameObject& target = node("target", {30, -3, 30});
    AI& ai = car("car", {0, 0, 0}, 0.f, &target);
    ai.damping = 1000.f;  // reaches the heading in one frame
    step();
    const Vec3 f = ai.transform().forward();
    EXPECT_NEAR(glm::dot(f, glm::normalize(Vec3(30, -3, 30))), 1.f, 1e-5f);
    ai.damping = 6.f;
    // The new heading lies about 135 degrees from the old one. With damping 6 a frame covers 6 /
    // 60 = 0.1 of that, some 13.5 degrees, whose cosine is 0.97; turning all the way at once would
    // give about -0.7.
    target.transform().setPosition({-30, 0, 0});
    step();
    // A tenth of the way toward the new heading in a sixtieth of a second.
    EXPECT_GT(glm::dot(ai.transform().forward(), f), 0.9f);
}

// A red light holds a car at its waypoint until the waypoint reads green; an
// action waypoint only pauses it.
TEST_F(TrafficAITest, RedLightHoldsUntilGreenWhileAnActionPauseEndsOnAClearRoad) {
    GameObject& beyond = node("beyond", {0, 0, 60});
    GameObject& stop = node("stop", {0, 0, 5}, {&beyond});
    waypoint(stop).trafficNode = true;
    waypoint(stop).redLight = true;
    AI& ai = car("car", {0, 0, 0}, 10.f, &stop);
    step();
    // A held car already has its next waypoint: `heldAt` keeps the red one while `curNode` has
    // moved on to `beyond`.
    EXPECT_EQ(ai.heldAt.get(), &stop);
    EXPECT_EQ(ai.curNode.get(), &beyond);
    runFor(30.0);
    EXPECT_EQ(ai.speed, 0.f);
    EXPECT_EQ(ai.transform().position().z, 0.f) << "held at the red light";
    waypoint(stop).redLight = false;
    runFor(1.9);
    EXPECT_EQ(ai.speed, 0.f) << "sets off two seconds after green";
    runFor(0.15);
    EXPECT_EQ(ai.speed, 10.f);
    EXPECT_FALSE(ai.heldAt);
    EXPECT_GT(ai.transform().position().z, 0.f);

    GameObject& onward = node("onward", {40, 0, 200});
    // Placed from where the car is now, since it has been driving since green. 7 m is within the 8
    // m arrival range, so the next step arrives.
    GameObject& action = node("action", {0, 0, ai.transform().position().z + 7.f}, {&onward});
    waypoint(action).actionNode = true;
    ai.doesActions = true;
    ai.curNode = &action;
    step();
    EXPECT_EQ(ai.speed, 0.f) << "paused at the action waypoint";
    runFor(2.1);
    EXPECT_EQ(ai.speed, 10.f) << "the clear road ends the pause after two seconds";
}

TEST_F(TrafficAITest, ACarTakenOffTheRoadForgetsItsPendingResume) {
    GameObject& far = node("far", {0, 0, 300});
    AI& ai = car("car", {0, 0, 0}, 10.f, &far);
    GameObject& truck = truckAhead({0, 0, 0}, 10.f);
    step();
    truck.transform().setPosition({50, 0, 0});
    step();
    ASSERT_TRUE(ai.waitForMove);
    ai.gameObject().setActive(false);  // back to the pool with its resume pending
    EXPECT_FALSE(ai.waitForMove);
    ai.gameObject().setActive(true);
    // The car was standing when it was taken off, so its speed is set anew before the truck stops
    // it a second time. A flag left over from the first stop would claim that a wait is pending
    // when none is running.
    ai.UpdateSpeeds(true);
    truck.transform().setPosition({0, 0, 13});
    step();
    EXPECT_EQ(ai.speed, 0.f);
    truck.transform().setPosition({50, 0, 0});
    runFor(2.1);
    EXPECT_EQ(ai.speed, 10.f) << "slowed again after a respawn, it still resumes";
}

}  // namespace

namespace {

TEST_F(TrafficAITest, TheTestScenesWalkerWalksAtTwoAndStandsAtItsActionWaypoint) {
    GameObject& onward = node("onward", {0, 0.9f, 200});
    GameObject& bench = node("bench", {0, 0.9f, 20}, {&onward});
    waypoint(bench).actionNode = true;
    GameObject& walker =
        engine.instantiate(haulway::WalkerTemplate(), {0, 0.9f, 0}, math::Identity());
    AI& ai = *walker.getComponent<AI>();
    auto& anim = *walker.getComponent<Animation>();
    EXPECT_EQ(ai.curNode.get(), &bench) << "starts from the nearest waypoint";
    step();
    EXPECT_EQ(ai.speed, 2.f);
    EXPECT_EQ(anim.playing(), "walk");
    // At 2 m/s the walker covers the 12 m to the arrival range of `bench` in about 6 s. The check
    // at 7 s thus falls inside the two second pause; after 8 s it could be walking again.
    runFor(7.0);
    EXPECT_EQ(ai.speed, 0.f) << "paused at the action waypoint";
    EXPECT_EQ(anim.playing(), "idle");
}

}  // namespace
