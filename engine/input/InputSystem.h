#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Exposure.h"
#include "engine/core/Math.h"

namespace hw {

class Engine;

// The one input layer the game reads: named actions and axes from the
// keyboard, a gamepad and the primary pointer button, and the device's
// accelerometer.
//
// Devices are fed through plain calls with plain names, case-insensitive:
// keys by their names ("Left", "A", "Space", "Escape", "Left Ctrl"), the
// mouse button as key "Mouse0", gamepad buttons and axes by the game
// controller's names ("a", "start", "back", "leftx", "righttrigger").
// What was fed between two frames becomes visible at the next frame's start
// and stays the same for the whole frame.
//
// Button actions: pause (Esc, a phone's back key, the gamepad's start), horn
// (H, either shoulder), lights (L, X), map (M, back), Fire1 (getButton / Down / Up).
// Axes: steer -1..1, throttle 0..1, brake 0..1 (getAxis).
class InputSystem : public EngineSystem {
  public:
    InputSystem();
    // The engine's input system, created on first use.
    static InputSystem& Of(Engine& engine);

    static const ExposedType& Exposed();

    // Feeding ----------------------------------------------------------------
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void gamepadButton(std::string_view button, bool down);
    // Sticks -1..1, triggers 0..1; values inside the dead zone read as 0.
    void gamepadAxis(std::string_view axis, float value);
    // The gamepad went away: its buttons are released and its axes return to rest.
    void resetGamepad();
    // The device has an accelerometer (or a gamepad with one), even before its
    // first reading arrives; false when it went away, readings included.
    void setAccelerometerPresent(bool present) {
        accelerometerPresent_ = present;
        if (present) return;
        hasReading_ = false;
        acceleration_ = Vec3(0.f, -1.f, 0.f);  // upright and still
    }
    // Acceleration in g, device axes (x right, y up the screen, z out of it).
    void setAcceleration(const Vec3& g);
    // The primary pointer's position in screen pixels (for a ray into the world).
    void setPointerPosition(const Vec2& screen) { pointerPosition_ = screen; }
    // Releases every key and button (the window lost focus).
    void releaseAll();

    // Reading ---------------------------------------------------------------
    bool getButton(std::string_view action) const;      // held this frame
    bool getButtonDown(std::string_view action) const;  // went down this frame
    bool getButtonUp(std::string_view action) const;    // came up this frame
    float getAxis(std::string_view axis) const;
    bool keyHeld(std::string_view key) const;
    bool hasAccelerometer() const { return accelerometerPresent_ || hasReading_; }
    Vec3 acceleration() const { return acceleration_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    // Bindings --------------------------------------------------------------
    void bindKey(std::string_view action, std::string_view key);
    void bindGamepadButton(std::string_view action, std::string_view button);
    void clearBindings(std::string_view action);

    void beginFrame() override;

    // True for the names a keyboard key, the mouse button or a gamepad button
    // ("pad:" and the button's name) is fed under, in any case.
    static bool IsKeyName(std::string_view name);

    static constexpr float DeadZone = 0.15f;

  private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    struct Axis {
        std::vector<std::string> negative, positive;  // key names
        std::string gamepadAxis;
        float min = -1.f;
    };

    const ButtonState* state(std::string_view action) const;
    void warnUnknown(std::string_view name) const;

    std::map<std::string, std::vector<std::string>> bindings_;  // action -> key names
    std::map<std::string, Axis> axes_;
    std::set<std::string> held_, pressedSince_, releasedSince_;
    std::map<std::string, float> padAxes_;
    // Latched at the start of each frame.
    std::set<std::string> frameHeld_;
    std::map<std::string, float> framePadAxes_;
    std::map<std::string, ButtonState> actions_;

    Vec3 acceleration_{0.f, -1.f, 0.f};
    bool accelerometerPresent_ = false;
    bool hasReading_ = false;
    Vec2 pointerPosition_{0.f};
    mutable std::set<std::string> warned_;
};

}  // namespace hw
