/*
 * Feeds hand-filled SDL events straight into the SDL bridge and reads the outcome back through the
 * engine's input system, so the tests open no window or device themselves. An event goes in by
 * handle(), and for keys and buttons an engine step follows before the action is queried. Two
 * further checks need no bridge: SDL's own key and button names are put to the input system's name
 * check, and the debug overlay's command list is inspected before and after a step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/DebugOverlay.h"
#include "platform_sdl/SdlInputBridge.h"

namespace {

// A gamepad's accelerometer reaches the input layer as gravity in g (SDL
// reports the opposite, the reaction, in m/s^2).
TEST(SdlTilt, AGamepadAccelerometerGivesGravityInG) {
    hw::Engine engine;
    hw::platform_sdl::SdlInputBridge bridge(engine);
    auto& input = hw::InputSystem::Of(engine);
    EXPECT_FALSE(input.hasAccelerometer());
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = 0.f;
    e.csensor.data[1] = SDL_STANDARD_GRAVITY;  // held upright: the device feels +1 g up
    // Half a g on z, about 4.9 m/s^2, must come out as -0.5: both the sign and the scale change.
    e.csensor.data[2] = 0.5f * SDL_STANDARD_GRAVITY;
    bridge.handle(e);
    EXPECT_TRUE(input.hasAccelerometer());
    EXPECT_NEAR(input.acceleration().y, -1.f, 1e-5f);
    EXPECT_NEAR(input.acceleration().z, -0.5f, 1e-5f);

    // A gyroscope's readings are not tilt.
    e.csensor.sensor = SDL_SENSOR_GYRO;
    // Taken for acceleration by mistake, this 3 would turn y into about -0.31 (3 / 9.80665,
    // negated) instead of leaving it at -1.
    e.csensor.data[1] = 3.f;
    bridge.handle(e);
    EXPECT_NEAR(input.acceleration().y, -1.f, 1e-5f);
}

// Real key presses and gamepad buttons reach the game's named actions.
TEST(SdlKeys, KeysAndGamepadButtonsReachTheirActions) {
    hw::Engine engine;
    hw::platform_sdl::SdlInputBridge bridge(engine);
    auto& input = hw::InputSystem::Of(engine);
    struct Key {
        SDL_Keycode key;
        const char* action;
    };
    for (const Key& k : {Key{SDLK_ESCAPE, "pause"}, Key{SDLK_AC_BACK, "pause"}, Key{SDLK_m, "map"},
                         Key{SDLK_l, "lights"}, Key{SDLK_h, "horn"}}) {
        SCOPED_TRACE(k.action);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k.key;
        bridge.handle(e);
        // The queries follow a step, so the press must show as a new one in the frame just run.
        engine.step(1.0 / 60.0);
        EXPECT_TRUE(input.getButtonDown(k.action));
        e.type = SDL_KEYUP;
        bridge.handle(e);
        engine.step(1.0 / 60.0);
        // The engine is shared by all rows, and Escape and AC_BACK both map to "pause": the action
        // has to be up again before the second press can count as new.
        EXPECT_FALSE(input.getButton(k.action));
    }
    struct Pad {
        SDL_GameControllerButton button;
        const char* action;
    };
    for (const Pad& p :
         {Pad{SDL_CONTROLLER_BUTTON_START, "pause"},
          Pad{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "horn"},
          Pad{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "horn"}, Pad{SDL_CONTROLLER_BUTTON_X, "lights"},
          Pad{SDL_CONTROLLER_BUTTON_BACK, "map"}}) {
        SCOPED_TRACE(p.action);
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(p.button);
        bridge.handle(e);
        engine.step(1.0 / 60.0);
        // Checks the held state, where the keyboard loop above checks the press itself.
        EXPECT_TRUE(input.getButton(p.action));
        e.type = SDL_CONTROLLERBUTTONUP;
        bridge.handle(e);
        engine.step(1.0 / 60.0);
        EXPECT_FALSE(input.getButton(p.action));
    }
}

// The console refuses key names no key has; every name SDL gives a key is one it takes.
TEST(SdlKeys, EveryNameSdlGivesAKeyIsAKnownKeyName) {
    std::vector<SDL_Keycode> keys = {
        SDLK_ESCAPE, SDLK_RETURN,   SDLK_SPACE,   SDLK_TAB,      SDLK_BACKSPACE, SDLK_LEFT,
        SDLK_RIGHT,  SDLK_UP,       SDLK_DOWN,    SDLK_LCTRL,    SDLK_RCTRL,     SDLK_LSHIFT,
        SDLK_RSHIFT, SDLK_LALT,     SDLK_RALT,    SDLK_DELETE,   SDLK_HOME,      SDLK_END,
        SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_AC_BACK, SDLK_KP_ENTER, SDLK_KP_5,      SDLK_COMMA,
        SDLK_PERIOD, SDLK_MINUS,    SDLK_SLASH,   SDLK_CAPSLOCK, SDLK_F1,        SDLK_F12,
        SDLK_INSERT, SDLK_LGUI};
    // SDL's keycodes for letters and digits are their character codes, so both ranges run without
    // gaps.
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k)
        keys.push_back(k);
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k)
        keys.push_back(k);
    for (SDL_Keycode k : keys) {
        const char* name = SDL_GetKeyName(k);
        EXPECT_TRUE(hw::InputSystem::IsKeyName(name)) << "'" << name << "'";
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        // SDL returns null for a button it has no name for, and adding null to a std::string is
        // undefined.
        if (!name) continue;
        // Controller names carry a "pad:" prefix, so SDL's button "a" is looked up as "pad:a",
        // apart from the keyboard's A.
        EXPECT_TRUE(hw::InputSystem::IsKeyName(std::string("pad:") + name)) << name;
    }
}

// Five commands go in and two stay: the NaN position, the negative width and the empty text are
// dropped.
TEST(DebugOverlay, CommandsLastOneFrameInOrderAndBadOnesAreDropped) {
    hw::Engine engine;
    auto& overlay = hw::DebugOverlay::Of(engine);
    overlay.rect({10, 10}, {100, 20}, {0, 0, 0, 0.5f});
    overlay.text({12, 12}, "60 fps");
    overlay.text({NAN, 0}, "lost");
    overlay.rect({0, 0}, {-5, 5}, {1, 1, 1, 1});
    overlay.text({0, 0}, "");
    // An ASSERT, because the lines below index the first two commands.
    ASSERT_EQ(overlay.commands().size(), 2u);
    EXPECT_EQ(overlay.commands()[0].kind, hw::DebugOverlay::Command::Kind::Rect);
    EXPECT_EQ(overlay.commands()[1].text.text, "60 fps");
    // One step empties the list, so whatever should stay visible has to be added again for the
    // next frame.
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(overlay.commands().empty());
}

}  // namespace
