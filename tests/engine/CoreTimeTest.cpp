/*
 * Exercises the frame clock, the fixed-step schedule and the seeded random generator. The clock is
 * first driven alone through Time::advance, then inside an Engine, where a component and a system
 * count the calls they receive. Those engine tests step a known number of frames of known length
 * and compare the counts with the game time that should have passed. The random tests draw many
 * values and check the set or the bounds of what came out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace hw;

// The scale is applied before the clamp: 1.0 s at scale 0.25 gives 0.25, not a quarter of a third.
// The unscaled delta is clamped by itself, so 0.25 s at scale 2 stays 0.25 while the scaled 0.5 is
// cut to a third. Negative and NaN input count as no time, yet the frame is still counted.
TEST(CoreTime, FrameTimeIsRealTimesScaleClampedToAThirdOfASecond) {
    constexpr float third = 1.f / 3.f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        double real;
        float scale;
        float delta;
        float unscaled;
    };
    const std::vector<Case> cases = {
        {0.1, 1.f, 0.1f, 0.1f},    {0.5, 1.f, third, third},   {0.1, 2.f, 0.2f, 0.1f},
        {0.25, 2.f, third, 0.25f}, {1.0, 0.25f, 0.25f, third}, {0.1, 0.f, 0.f, 0.1f},
        {-1.0, 1.f, 0.f, 0.f},     {nan, 1.f, 0.f, 0.f},       {0.1, -1.f, 0.f, 0.1f},
    };
    for (const Case& c : cases) {
        Time t;
        t.timeScale = c.scale;
        t.advance(c.real);
        EXPECT_FLOAT_EQ(t.deltaTime, c.delta) << c.real << " x " << c.scale;
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, c.unscaled) << c.real << " x " << c.scale;
        EXPECT_FLOAT_EQ(static_cast<float>(t.time), c.delta);
        EXPECT_EQ(t.frameCount, 1);
    }
}

namespace {

class FixedCounter : public Behaviour {
  public:
    int fixed = 0;
    std::vector<float> deltas;
    void FixedUpdate() override { ++fixed; }
    void Update() override { deltas.push_back(engine().time().deltaTime); }
};

struct StepCounter : EngineSystem {
    int steps = 0;
    void fixedStep(float) override { ++steps; }
};

}  // namespace

// All but the last case add up to one second of game time, cut differently: 0.25 s frames need 15
// steps each, 0.1 s frames need 6. Eight frames of 0.25 s at scale 0.5 also make one second, so
// steps follow scaled time.
TEST(CoreTime, FixedStepsRunSixtyTimesPerSecondOfGameTime) {
    struct Case {
        double frame;
        int frames;
        float scale;
        int steps;
    };
    const std::vector<Case> cases = {
        {1.0 / 60.0, 60, 1.f, 60}, {0.25, 4, 1.f, 60}, {0.1, 10, 1.f, 60},
        {0.25, 8, 0.5f, 60},       {0.25, 4, 0.f, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& system = engine.addSystem(std::make_unique<StepCounter>());
        auto& counter = engine.createObject("c").addComponent<FixedCounter>();
        engine.step(0.0);  // Start, so that FixedUpdate counts from the next frame on
        engine.time().timeScale = c.scale;
        engine.stepFrames(c.frames, c.frame);
        EXPECT_EQ(system.steps, c.steps) << c.frame << " x" << c.frames << " scale " << c.scale;
        EXPECT_EQ(counter.fixed, c.steps) << c.frame << " x" << c.frames << " scale " << c.scale;
    }
}

TEST(CoreTime, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    Engine engine;
    auto& counter = engine.createObject("c").addComponent<FixedCounter>();
    int timerCalls = 0;
    // Due at 0.5 s and then 1.0 s of game time, so the frozen stretch below must not bring the
    // second call nearer.
    counter.InvokeRepeating("t", 0.5f, 0.5f, [&] { ++timerCalls; });
    engine.stepFrames(2, 0.25);
    EXPECT_EQ(timerCalls, 1);

    engine.time().timeScale = 0.f;
    int fixedBefore = counter.fixed;
    engine.stepFrames(10, 0.25);
    EXPECT_EQ(engine.time().time, 0.5);
    // Two running and ten frozen frames of 0.25 s make 3.0 s. Quarters are exact in binary, so
    // plain equality holds.
    EXPECT_EQ(engine.time().unscaledTime, 3.0);
    EXPECT_EQ(counter.deltas.back(), 0.f);
    EXPECT_EQ(counter.fixed, fixedBefore);
    EXPECT_EQ(timerCalls, 1);
    EXPECT_EQ(counter.deltas.size(), 12u);  // Update still runs every frame

    engine.time().timeScale = 1.f;
    engine.stepFrames(2, 0.25);
    EXPECT_EQ(timerCalls, 2);
}

TEST(CoreRandom, SeededGeneratorsRepeat) {
    Random a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.range(0, 1000));
        fromB.push_back(b.range(0, 1000));
        fromC.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again restarts the sequence from its first value, whatever was drawn before.
    a.seed(42);
    EXPECT_EQ(a.range(0, 1000), fromA[0]);
}

TEST(CoreRandom, IntegerRangesExcludeTheMaximum) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(r.range(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    EXPECT_EQ(r.range(0, 1), 0);
}

TEST(CoreRandom, FloatRangesIncludeBothEnds) {
    Random r(11);
    // A range one float step wide: both ends must come up, and nothing else.
    const float lo = 1.f;
    const float hi = std::nextafter(lo, 2.f);
    std::set<float> seen;
    // With two possible results, 200 draws make missing one of them practically impossible.
    for (int i = 0; i < 200; ++i)
        seen.insert(r.range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));

    for (int i = 0; i < 10000; ++i) {
        float v = r.range(-3.f, 3.f);
        ASSERT_GE(v, -3.f);
        ASSERT_LE(v, 3.f);
    }
    EXPECT_EQ(r.range(2.f, 2.f), 2.f);
    // Reversed float bounds still give a value between the two, unlike the integer form, which
    // returns its first argument.
    float reversed = r.range(3.f, 1.f);
    EXPECT_GE(reversed, 1.f);
    EXPECT_LE(reversed, 3.f);
}
