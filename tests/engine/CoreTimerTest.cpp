#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hw;

namespace {

// A behaviour whose operations are reachable by name, as traffic lights are.
class Blinker : public Behaviour {
  public:
    int blinks = 0;
    int last = 0;
    void Blink() { ++blinks; }
    void BlinkBy(int n) { last = n; }

    static const ExposedType& Exposed() {
        static const auto table = Exposure<Blinker>("Blinker")
                                      .field("blinks", &Blinker::blinks)
                                      .operation("Blink", &Blinker::Blink)
                                      .operation("BlinkBy", &Blinker::BlinkBy);
        return table;
    }
    const ExposedType* exposed() const override { return &Exposed(); }
};

struct Fixture {
    Engine engine;
    Blinker& blinker = engine.createObject("light").addComponent<Blinker>();
    std::vector<int64_t> calls;  // frames at which the timer fired

    void track(const std::string& name, float first, float every) {
        blinker.InvokeRepeating(name, first, every,
                                [this] { calls.push_back(engine.time().frameCount); });
    }
};

constexpr double kFrame = 0.25;

}  // namespace

TEST(CoreTimer, FirstCallAndPeriodInGameTime) {
    struct Case {
        float first;
        float every;
        std::vector<int64_t> frames;  // in 8 frames of 0.25 s
    };
    const std::vector<Case> cases = {
        {0.f, 0.5f, {1, 2, 4, 6, 8}},  // due at once: the first frame's timers call it
        {0.5f, 0.5f, {2, 4, 6, 8}},
        {0.75f, 1.f, {3, 7}},
        {0.5f, 0.f, {2}},               // no period: once
        {-1.f, 0.5f, {1, 2, 4, 6, 8}},  // a negative delay counts as none
        {0.f, 0.125f, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},  // as often as due
    };
    for (const Case& c : cases) {
        Fixture f;
        f.track("t", c.first, c.every);
        f.engine.stepFrames(8, kFrame);
        EXPECT_EQ(f.calls, c.frames) << "first " << c.first << " every " << c.every;
    }
}

TEST(CoreTimer, CancelAndIsInvokingByName) {
    Fixture f;
    f.track("a", 0.25f, 0.25f);
    f.track("b", 0.25f, 0.25f);
    EXPECT_TRUE(f.blinker.IsInvoking("a"));
    EXPECT_FALSE(f.blinker.IsInvoking("c"));
    f.engine.step(kFrame);
    EXPECT_EQ(f.calls.size(), 2u);

    f.blinker.CancelInvoke("a");
    EXPECT_FALSE(f.blinker.IsInvoking("a"));
    EXPECT_TRUE(f.blinker.IsInvoking("b"));
    f.engine.step(kFrame);
    EXPECT_EQ(f.calls.size(), 3u);

    f.blinker.CancelInvoke();
    EXPECT_FALSE(f.blinker.IsInvoking("b"));
    f.engine.step(kFrame);
    EXPECT_EQ(f.calls.size(), 3u);

    // A one-shot timer stops invoking once it has fired.
    f.blinker.Invoke("once", 0.25f, [] {});
    EXPECT_TRUE(f.blinker.IsInvoking("once"));
    f.engine.step(kFrame);
    EXPECT_FALSE(f.blinker.IsInvoking("once"));
}

TEST(CoreTimer, TimersKeepRunningWhileInactiveAndEndWithTheirBehaviour) {
    Fixture f;
    f.track("t", 0.25f, 0.25f);
    f.blinker.gameObject().setActive(false);
    f.engine.step(kFrame);
    EXPECT_EQ(f.calls.size(), 1u);
    f.engine.destroyImmediate(f.blinker.gameObject());
    f.engine.stepFrames(2, kFrame);
    EXPECT_EQ(f.calls.size(), 1u);
}

TEST(CoreTimer, ByNameCallsTheExposedOperation) {
    Fixture f;
    f.blinker.InvokeRepeating("Blink", 0.25f, 0.5f);
    EXPECT_TRUE(f.blinker.IsInvoking("Blink"));
    f.engine.stepFrames(4, kFrame);
    EXPECT_EQ(f.blinker.blinks, 2);
}

TEST(CoreTimer, ByNameBadOperationsAreLoggedNotThrown) {
    Fixture f;
    LogCapture log;
    f.blinker.InvokeRepeating("Missing", 0.f, 1.f);
    EXPECT_TRUE(log.contains("Blinker.Missing"));
    EXPECT_FALSE(f.blinker.IsInvoking("Missing"));

    // An operation that needs arguments cannot be called by a timer.
    log.clear();
    f.blinker.InvokeRepeating("BlinkBy", 0.f, 1.f);
    EXPECT_NO_THROW(f.engine.stepFrames(2, kFrame));
    EXPECT_TRUE(log.contains("BlinkBy"));
    EXPECT_EQ(f.blinker.last, 0);

    // A period too short to ever catch up with the clock is refused.
    log.clear();
    f.track("tiny", 0.f, 1e-9f);
    EXPECT_FALSE(f.blinker.IsInvoking("tiny"));
    EXPECT_TRUE(log.contains("tiny"));
    f.engine.step(kFrame);
    EXPECT_TRUE(f.calls.empty());
}
