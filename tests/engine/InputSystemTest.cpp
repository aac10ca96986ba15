#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

using namespace hw;

namespace {

// Counts, in its Update, the frames in which pause went down, was held and came up.
class PauseWatcher : public Behaviour {
  public:
    int downs = 0, helds = 0, ups = 0;
    void Update() override {
        auto& input = InputSystem::Of(engine());
        downs += input.getButtonDown("pause");
        helds += input.getButton("pause");
        ups += input.getButtonUp("pause");
    }
};

struct Input : ::testing::Test {
    Engine engine;
    InputSystem& input = InputSystem::Of(engine);
    void frame() { engine.step(1.0 / 60.0); }
};

TEST_F(Input, AKeyIsDownInItsFirstFrameHeldUntilReleasedAndUpInTheFrameAfter) {
    auto& watcher = engine.createObject("Watcher").addComponent<PauseWatcher>();
    input.keyDown("Escape");
    EXPECT_FALSE(input.getButton("pause")) << "fed input shows from the next frame on";
    frame();
    EXPECT_EQ(watcher.downs, 1);
    frame();
    frame();
    EXPECT_EQ(watcher.downs, 1);
    EXPECT_EQ(watcher.helds, 3);
    EXPECT_EQ(watcher.ups, 0);
    input.keyUp("Escape");
    frame();
    frame();
    EXPECT_EQ(watcher.helds, 3);
    EXPECT_EQ(watcher.ups, 1);
}

TEST_F(Input, ATapBetweenTwoFramesIsStillADownAndAnUp) {
    input.keyDown("h");
    input.keyUp("H");  // names are case-insensitive
    frame();
    EXPECT_TRUE(input.getButtonDown("horn"));
    EXPECT_TRUE(input.getButtonUp("horn"));
    EXPECT_FALSE(input.getButton("horn"));
    frame();
    EXPECT_FALSE(input.getButtonDown("horn"));
    EXPECT_FALSE(input.getButtonUp("horn"));
}

TEST_F(Input, DrivingKeysGiveTheirAxes) {
    struct Case {
        std::vector<const char*> keys;
        float steer, throttle, brake;
    };
    const Case cases[] = {
        {{"Left"}, -1, 0, 0},         {{"D"}, 1, 0, 0},
        {{"A", "Right"}, 0, 0, 0},    {{"Up"}, 0, 1, 0},
        {{"W", "Space"}, 0, 1, 1},    {{"S"}, 0, 0, 1},
        {{"Down", "Left"}, -1, 0, 1}, {{}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        for (auto* k : c.keys)
            input.keyDown(k);
        frame();
        DrivingInput d = input.driving();
        EXPECT_EQ(d.steer, c.steer) << (c.keys.empty() ? "none" : c.keys[0]);
        EXPECT_EQ(d.throttle, c.throttle) << (c.keys.empty() ? "none" : c.keys[0]);
        EXPECT_EQ(d.brake, c.brake) << (c.keys.empty() ? "none" : c.keys[0]);
        input.releaseAll();
    }
}

TEST_F(Input, ButtonActionsHaveTheirKeysAndGamepadButtons) {
    struct Case {
        const char *action, *key, *pad;
    };
    const Case cases[] = {{"pause", "Escape", "start"},
                          {"horn", "H", "y"},
                          {"lights", "L", "x"},
                          {"map", "M", "back"}};
    for (const auto& c : cases) {
        input.keyDown(c.key);
        frame();
        EXPECT_TRUE(input.getButtonDown(c.action)) << c.key;
        input.releaseAll();
        frame();
        input.gamepadButton(c.pad, true);
        frame();
        EXPECT_TRUE(input.getButtonDown(c.action)) << c.pad;
        input.resetGamepad();
        frame();
        EXPECT_FALSE(input.getButton(c.action)) << c.pad;
    }
}

TEST_F(Input, TheGamepadStickHasADeadZoneAndThePushedFurtherDeviceWins) {
    input.gamepadAxis("leftx", 0.1f);
    input.keyDown("Right");
    frame();
    EXPECT_EQ(input.getAxis("steer"), 1.f) << "a resting stick does not cancel the key";
    input.keyUp("Right");
    frame();
    EXPECT_EQ(input.getAxis("steer"), 0.f) << "inside the dead zone";
    input.gamepadAxis("leftx", -1.f);
    input.gamepadAxis("righttrigger", 0.575f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("steer"), -1.f);
    EXPECT_FLOAT_EQ(input.getAxis("throttle"), 0.5f);
    input.resetGamepad();
    frame();
    EXPECT_EQ(input.getAxis("throttle"), 0.f);
}

TEST_F(Input, TheDrivingOverrideHoldsOverTheDevicesUntilCleared) {
    input.keyDown("Left");
    input.keyDown("W");
    frame();
    input.setDrivingOverride({0.25f, 0.f, 2.f});
    frame();
    DrivingInput d = input.driving();
    EXPECT_FLOAT_EQ(d.steer, 0.25f);
    EXPECT_FLOAT_EQ(d.throttle, 0.f);
    EXPECT_FLOAT_EQ(d.brake, 1.f) << "limited to its range";
    EXPECT_EQ(InputSystem::Exposed().get(&input, "overridden"), true);
    input.clearDrivingOverride();
    EXPECT_FLOAT_EQ(input.getAxis("steer"), -1.f);
    EXPECT_FLOAT_EQ(input.getAxis("throttle"), 1.f);
}

TEST_F(Input, AnUnknownActionReadsAsNothingWithOneWarning) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(input.getButtonDown("Jump"));
        EXPECT_EQ(input.getAxis("Fly"), 0.f);
    }
    EXPECT_EQ(log.count("no action or axis named 'Jump'"), 1);
    EXPECT_EQ(log.count("no action or axis named 'Fly'"), 1);
}

TEST_F(Input, ThePrimaryPointerButtonIsFire1AndRebindingWorks) {
    input.keyDown("Mouse0");
    frame();
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    input.keyUp("Mouse0");
    input.clearBindings("horn");
    input.bindKey("horn", "Return");
    input.keyDown("H");
    input.keyDown("Return");
    frame();
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    EXPECT_TRUE(input.getButton("horn"));
    input.keyUp("Return");
    frame();
    EXPECT_FALSE(input.getButton("horn")) << "H no longer sounds the horn";
}

}  // namespace
