/*
 * Checks how raw key, gamepad and accelerometer events become named buttons and axes. Events are
 * fed between frames and take effect when the engine steps, so the tests feed first, step once and
 * then query. Down and up hold for a single frame, while held lasts as long as the key does.
 * Several tests share one engine across their cases, so they release everything before the next
 * case to start it clean.
 */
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
        // A true result adds 1, so each counter is a number of frames.
        downs += input.getButtonDown("pause");
        helds += input.getButton("pause");
        ups += input.getButtonUp("pause");
    }
};

// The input system is looked up from the engine, which therefore has to be declared first.
struct Input : ::testing::Test {
    Engine engine;
    InputSystem& input = InputSystem::Of(engine);
    void frame() { engine.step(1.0 / 60.0); }
};

// The key is held in frames 1 to 3, giving one down and three helds. The release is fed before
// frame 4, which reports the up and no longer counts as held; frame 5 reports nothing.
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

// Both events fall before the same frame, so down and up are true together while held is false.
// Looking only at the key's state at frame time would lose the tap.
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
    // Opposite keys cancel, so A with Right gives 0, whereas throttle and brake are separate axes
    // and can both be 1.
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
        EXPECT_EQ(input.getAxis("steer"), c.steer) << (c.keys.empty() ? "none" : c.keys[0]);
        EXPECT_EQ(input.getAxis("throttle"), c.throttle) << (c.keys.empty() ? "none" : c.keys[0]);
        EXPECT_EQ(input.getAxis("brake"), c.brake) << (c.keys.empty() ? "none" : c.keys[0]);
        // Without this, the keys of one case would still be down in the next and change its axes.
        input.releaseAll();
    }
}

TEST_F(Input, ButtonActionsHaveTheirKeysAndGamepadButtons) {
    struct Case {
        const char *action, *key, *pad;
    };
    const Case cases[] = {{"pause", "Escape", "start"},  {"pause", "AC Back", "start"},
                          {"horn", "H", "leftshoulder"}, {"horn", "H", "rightshoulder"},
                          {"lights", "L", "x"},          {"map", "M", "back"}};
    for (const auto& c : cases) {
        input.keyDown(c.key);
        frame();
        EXPECT_TRUE(input.getButtonDown(c.action)) << c.key;
        // The key has to be up for a frame before the gamepad is tried; otherwise the action would
        // already be held and the pad could not produce a new down.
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
    // The travel beyond the dead zone is stretched to the full range. With a dead zone of 0.15,
    // (0.575 - 0.15) / 0.85 gives the 0.5 expected below.
    input.gamepadAxis("righttrigger", 0.575f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("steer"), -1.f);
    EXPECT_FLOAT_EQ(input.getAxis("throttle"), 0.5f);
    input.resetGamepad();
    frame();
    EXPECT_EQ(input.getAxis("throttle"), 0.f);
}

// Six queries in three rounds leave one warning for each name, so code that asks every frame does
// not flood the log.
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
    // Clearing removes the keys the horn had, H included; bindKey then adds Return as its only
    // key.
    input.clearBindings("horn");
    input.bindKey("horn", "Return");
    input.keyDown("H");
    input.keyDown("Return");
    frame();
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    EXPECT_TRUE(input.getButton("horn"));
    // H is still down at this point, so a binding left over from before would keep the horn on.
    input.keyUp("Return");
    frame();
    EXPECT_FALSE(input.getButton("horn")) << "H no longer sounds the horn";
}

TEST(KeyNames, TheKeysThePlatformFeedsAreKnownAndOthersAreNot) {
    for (const char* name :
         {"A", "z", "7", "Left", "escape", "Space", "Left Ctrl", "Return", "F1", "F12", "Keypad 5",
          "Keypad Enter", "AC Back", "Mouse0", ",", "pad:start", "PAD:LeftShoulder"})
        EXPECT_TRUE(InputSystem::IsKeyName(name)) << name;
    // These are near misses: function keys out of range, a doubled space, a gamepad prefix with no
    // button after it, and leftx, which is an axis and not a button.
    for (const char* name : {"", "Esc", "Jump", "F0", "F25", "FF", "Keypad X", "pad:", "pad:z",
                             "pad:leftx", "Left  Ctrl", "Mouse1"})
        EXPECT_FALSE(InputSystem::IsKeyName(name)) << name;
}

TEST_F(Input, AnAccelerometerIsKnownBeforeItsFirstReadingAndForgottenWhenItGoes) {
    EXPECT_FALSE(input.hasAccelerometer());
    input.setAccelerometerPresent(true);
    EXPECT_TRUE(input.hasAccelerometer());
    // A tilted reading, so that the check below can tell whether it was dropped when the sensor
    // went.
    input.setAcceleration({0.3f, -0.95f, 0.f});
    input.setAccelerometerPresent(false);
    EXPECT_FALSE(input.hasAccelerometer());
    EXPECT_EQ(input.acceleration(), Vec3(0.f, -1.f, 0.f)) << "no tilt left over from it";
    // No call announces the sensor this time; the reading alone has to mark it as present.
    input.setAcceleration({0.1f, -0.99f, 0.f});
    EXPECT_TRUE(input.hasAccelerometer()) << "a reading shows there is one";
}

}  // namespace
