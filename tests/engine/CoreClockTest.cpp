// The owner of the time scale: stops and releases by reason, the scale that follows
// from the reasons held, and a stop that outlasts a scene load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

using namespace hw;

namespace {

enum class Op { Stop, Release, ReleaseAll };

// The reason defaults to an empty text because ReleaseAll takes none, so a case can write that
// step as {Op::ReleaseAll}.
struct Step {
    Op op;
    const char* reason = "";
};

Step Stop(const char* reason) {
    return {Op::Stop, reason};
}
Step Release(const char* reason) {
    return {Op::Release, reason};
}

}  // namespace

TEST(CoreClock, TheScaleFollowsTheReasonsHeld) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> held;  // in the order they stopped the clock
    };
    const std::vector<Case> cases = {
        {"nothing stops it", {}, {}},
        {"one stop", {Stop("pause")}, {"pause"}},
        {"stopped and released", {Stop("pause"), Release("pause")}, {}},
        {"held twice, released once", {Stop("pause"), Stop("pause"), Release("pause")}, {}},
        {"a release without its stop changes nothing", {Release("map")}, {}},
        {"another reason's release leaves the stop", {Stop("pause"), Release("map")}, {"pause"}},
        {"one of two released",
         {Stop("pause"), Stop("advertisement"), Release("pause")},
         {"advertisement"}},
        {"both released, in the other order",
         {Stop("pause"), Stop("advertisement"), Release("pause"), Release("advertisement")},
         {}},
        {"listed in the order they stopped it",
         {Stop("map"), Stop("pause"), Stop("map"), Stop("scene")},
         {"map", "pause", "scene"}},
        {"released whatever held it", {Stop("map"), Stop("scene"), {Op::ReleaseAll}}, {}},
        {"stopped again after that", {Stop("map"), {Op::ReleaseAll}, Stop("pause")}, {"pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own Time and Clock, so no reason carries over from the case before.
        // The clock writes its scale into this Time, which is why the test reads time.timeScale
        // directly.
        Time time;
        Clock clock(time);
        for (const Step& s : c.steps) {
            if (s.op == Op::Stop) clock.stop(s.reason);
            if (s.op == Op::Release) clock.release(s.reason);
            if (s.op == Op::ReleaseAll) clock.releaseAll();
        }
        // The reasons form an ordered list without repeats. Stops by map, pause, map and scene
        // give map, pause, scene: the second map keeps its first place. For the same reason one
        // release undoes two stops by pause.
        EXPECT_EQ(clock.reasons(), c.held);
        EXPECT_EQ(clock.stopped(), !c.held.empty());
        EXPECT_EQ(time.timeScale, c.held.empty() ? 1.f : 0.f);
        // The loop asks for reasons outside the case as well, so a released reason, or one that
        // did not stop the clock, must answer false.
        for (const char* reason : {"pause", "map", "advertisement", "scene"})
            EXPECT_EQ(clock.holds(reason),
                      std::find(c.held.begin(), c.held.end(), reason) != c.held.end())
                << reason;
    }
}

// A scale set past the clock lasts only until the next stop or release, which writes
// the scale of the reasons held.
TEST(CoreClock, TheNextStopOrReleaseOverridesAScaleSetPastIt) {
    Time time;
    Clock clock(time);
    clock.stop("pause");
    time.timeScale = 0.5f;
    // The reason is already held, so the list stays as it was, yet the call still writes 0 over
    // the 0.5.
    clock.stop("pause");
    EXPECT_EQ(time.timeScale, 0.f);
    clock.release("pause");
    time.timeScale = 0.3f;
    // Nothing holds the clock by now and map did not stop it, but the release still writes the
    // scale, putting 1 over the 0.3.
    clock.release("map");
    EXPECT_EQ(time.timeScale, 1.f);
}

TEST(CoreClock, AStopHoldsGameTimeAcrossASceneLoadUntilItsRelease) {
    Engine engine;
    engine.registerScene("One", [](Engine& e) { e.createObject("a"); });
    engine.registerScene("Two", [](Engine& e) { e.createObject("b"); });
    engine.loadSceneNow("One");
    // Six frames of 0.25 add up to exactly 1.5, since 0.25 is exact in binary, so the time can be
    // compared without a tolerance.
    engine.stepFrames(6, 0.25);
    EXPECT_EQ(engine.time().time, 1.5);

    engine.clock().stop("pause");
    // Four stopped frames run on each side of the load, so a load that dropped the stop would show
    // up as 2.5 instead of 1.5.
    engine.stepFrames(4, 0.25);
    engine.loadSceneNow("Two");
    engine.stepFrames(4, 0.25);
    EXPECT_EQ(engine.time().time, 1.5) << "the clock stood through the load";
    EXPECT_EQ(engine.clock().reasons(), std::vector<std::string>{"pause"});

    engine.clock().release("pause");
    // Time goes on from where it stood: 1.5 plus two frames of 0.25 is 2.0, with nothing made up
    // for the eight stopped frames.
    engine.stepFrames(2, 0.25);
    EXPECT_EQ(engine.time().time, 2.0);
}
