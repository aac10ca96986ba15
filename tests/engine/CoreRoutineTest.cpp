/*
 * Runs coroutines on a behaviour and checks when they resume, what ends them and that their locals
 * are destroyed. Fixture supplies the host, and start() gives it a Stepper, which notes the frame
 * count, awaits what the given callable returns and loops, so steps is the schedule of
 * resumptions. StartRoutine runs a body up to its first suspension; later engine steps resume it
 * once its wait is over. A Stepper has no exit of its own, so localsGone turning true means its
 * frame was destroyed from outside.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hw;

namespace {

class Host : public Behaviour {};

// Sets a flag when the routine frame that holds it is destroyed.
struct Guard {
    // Points outside the routine frame, so the flag can still be read once the frame is gone.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Records the frame of every step it runs, then waits as `wait` says.
template <class MakeWait>
Routine Stepper(Engine& engine, std::vector<int64_t>& steps, bool& localsGone, MakeWait wait) {
    // Lives in the coroutine frame, so its destructor runs even though the loop below never ends.
    // The reference parameters must outlive that frame, while wait is copied into it, which lets
    // callers pass a temporary lambda.
    Guard guard{&localsGone};
    for (;;) {
        steps.push_back(engine.time().frameCount);
        co_await wait();
    }
}

// The engine is declared first because the initialiser of host uses it.
struct Fixture {
    Engine engine;
    Host& host = engine.createObject("host").addComponent<Host>();
    std::vector<int64_t> steps;
    bool localsGone = false;

    template <class MakeWait>
    RoutineId start(MakeWait wait) {
        return host.StartRoutine(Stepper(engine, steps, localsGone, wait));
    }
};

// A quarter second is exact in binary, so sums of frames meet the waits without rounding.
constexpr double kFrame = 0.25;

}  // namespace

TEST(CoreRoutine, FirstStepRunsAtOnceThenOnePerFrame) {
    Fixture f;
    f.engine.step(kFrame);  // frame 1
    f.start([] { return NextFrame(); });
    // Already recorded before another step: the body ran inside StartRoutine, at frame 1.
    EXPECT_EQ(f.steps, (std::vector<int64_t>{1}));
    f.engine.stepFrames(3, kFrame);
    EXPECT_EQ(f.steps, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.engine.routines().running(), 1u);
}

TEST(CoreRoutine, WaitSecondsCountsScaledTime) {
    struct Case {
        float timeScale;
        float seconds;
        std::vector<int64_t> steps;  // frames at which the routine ran, in 8 frames of 0.25 s
    };
    // At scale 0.5 a frame adds 0.125 s of game time, so a wait of 1 s takes 8 frames. A wait of 0
    // s still suspends until the next frame, otherwise the Stepper would loop without end.
    const std::vector<Case> cases = {
        {1.f, 0.5f, {0, 2, 4, 6, 8}},
        {1.f, 0.f, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {0.5f, 1.f, {0, 8}},
        {1.25f, 0.625f, {0, 2, 4, 6, 8}},  // 0.3125 s of game time per frame
        {0.f, 0.25f, {0}},                 // the clock stands still
    };
    for (const Case& c : cases) {
        Fixture f;
        f.engine.time().timeScale = c.timeScale;
        float s = c.seconds;
        f.start([s] { return WaitSeconds(s); });
        f.engine.stepFrames(8, kFrame);
        EXPECT_EQ(f.steps, c.steps) << "scale " << c.timeScale << " wait " << c.seconds;
    }
}

TEST(CoreRoutine, NextFrameStillResumesAtTimeScaleZero) {
    // Pause screens animate with frame-stepped routines while the clock stands still.
    Fixture f;
    f.engine.time().timeScale = 0.f;
    f.start([] { return NextFrame(); });
    f.engine.stepFrames(3, kFrame);
    EXPECT_EQ(f.steps, (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(f.engine.time().time, 0.0);
}

TEST(CoreRoutine, WaitUntilResumesOnTheFrameTheConditionHolds) {
    Fixture f;
    bool open = false;
    int passes = 0;
    // The flags are passed as parameters, not captured: the closure is a temporary that dies with
    // this statement, while parameters live on in the coroutine frame.
    f.host.StartRoutine([](bool& gate, int& n) -> Routine {
        co_await WaitUntil([] { return true; });  // already true: no suspension
        ++n;
        co_await WaitUntil([&gate] { return gate; });
        ++n;
    }(open, passes));
    // The first wait passed within StartRoutine itself; the second now holds the routine.
    EXPECT_EQ(passes, 1);
    f.engine.stepFrames(3, kFrame);
    EXPECT_EQ(passes, 1);
    open = true;
    f.engine.step(kFrame);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(f.engine.routines().running(), 0u);
}

TEST(CoreRoutine, EndsSilentlyWhenItsHostGoesAway) {
    enum class End {
        Deactivate,
        DisableParent,
        Destroy,
        DestroyImmediate,
        DestroyHostAlone,
        StopAll,
        Stop
    };
    for (End end : {End::Deactivate, End::DisableParent, End::Destroy, End::DestroyImmediate,
                    End::DestroyHostAlone, End::StopAll, End::Stop}) {
        Fixture f;
        GameObject& parent = f.engine.createObject("parent");
        // Puts the host under the parent, so that switching off the parent alone reaches it.
        f.host.transform().setParent(&parent.transform());
        RoutineId id = f.start([] { return NextFrame(); });
        f.engine.step(kFrame);
        // One step from the start, one from the frame just run.
        ASSERT_EQ(f.steps.size(), 2u);
        switch (end) {
            case End::Deactivate:
                f.host.gameObject().setActive(false);
                break;
            case End::DisableParent:
                parent.setActive(false);
                break;
            case End::Destroy:
                f.engine.destroy(f.host.gameObject());
                break;
            case End::DestroyImmediate:
                f.engine.destroyImmediate(f.host.gameObject());
                break;
            case End::DestroyHostAlone:  // the behaviour goes, its object stays
                f.engine.destroyImmediate(f.host);
                break;
            case End::StopAll:
                f.host.StopAllRoutines();
                break;
            case End::Stop:
                f.host.StopRoutine(id);
                break;
        }
        f.engine.stepFrames(2, kFrame);
        // A deferred Destroy takes effect at the end of the next frame: one more step.
        size_t expected = end == End::Destroy ? 3u : 2u;
        EXPECT_EQ(f.steps.size(), expected) << static_cast<int>(end);
        EXPECT_TRUE(f.localsGone) << static_cast<int>(end);
        EXPECT_EQ(f.engine.routines().running(), 0u);
        // Among these endings, the destroying ones leave f.host unusable, so it is touched again
        // only here.
        if (end == End::Deactivate) {
            f.host.gameObject().setActive(true);  // reactivating does not bring it back
            f.engine.stepFrames(2, kFrame);
            EXPECT_EQ(f.steps.size(), 2u);
        }
    }
}

TEST(CoreRoutine, RoutineEndingByItselfFreesItsFrame) {
    Fixture f;
    bool gone = false;
    f.host.StartRoutine([](bool& flag) -> Routine {
        Guard g{&flag};
        co_await NextFrame();
    }(gone));
    // The body runs off its end during this step, and the guard shows that the frame goes then,
    // not later with the engine.
    f.engine.step(kFrame);
    EXPECT_TRUE(gone);
    EXPECT_EQ(f.engine.routines().running(), 0u);
}

TEST(CoreRoutine, BadStartsAreLoggedNotThrown) {
    Fixture f;
    LogCapture log;
    f.host.gameObject().setActive(false);
    // An id of 0 means nothing was started. Stepper has already been called by then, so the empty
    // steps below also show that a routine's body waits for the host to start it.
    EXPECT_EQ(f.start([] { return NextFrame(); }), 0u);
    EXPECT_TRUE(log.contains("inactive"));
    EXPECT_TRUE(f.steps.empty());

    // Needed for the second part, as an inactive host would refuse this routine too.
    f.host.gameObject().setActive(true);
    f.host.StartRoutine([]() -> Routine {
        co_await NextFrame();
        // Thrown after the wait, so it surfaces inside an engine step rather than in StartRoutine.
        throw std::runtime_error("boom");
    }());
    EXPECT_NO_THROW(f.engine.stepFrames(2, kFrame));
    EXPECT_TRUE(log.contains("boom"));
    // The routine that threw is dropped, not resumed again.
    EXPECT_EQ(f.engine.routines().running(), 0u);
}
