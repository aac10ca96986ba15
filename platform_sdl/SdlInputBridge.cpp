/*
 * Passes each SDL event on to the engine's InputSystem, its EventSystem or both. handle() needs
 * setSizes() to have run first: finger positions are multiplied by the stored size, which starts
 * at 0. The device's accelerometer is opened once at construction, while a gamepad comes and goes
 * with its added and removed events. Whichever source of tilt is in use, its readings pass through
 * gravityOf.
 */
#include "platform_sdl/SdlInputBridge.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace hw::platform_sdl {

namespace {

// SDL reports what an accelerometer feels (+1 g up when at rest); the input
// layer reads the pull of gravity in g, as phones' game APIs do (0, -1, 0 upright).
Vec3 gravityOf(const float* metresPerSecond2) {
    // A device held upright at rest reports about (0, 9.81, 0), which becomes (0, -1, 0).
    return -Vec3(metresPerSecond2[0], metresPerSecond2[1], metresPerSecond2[2]) /
           SDL_STANDARD_GRAVITY;
}

}  // namespace

SdlInputBridge::SdlInputBridge(Engine& engine) : engine_(engine) {
    // Without a controller or sensor subsystem there is just no gamepad or tilt.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // sensorsOn_ remembers the success, so the destructor quits only what was started. The loop
    // ends at the first accelerometer that opens; one that fails leaves the pointer null and the
    // search goes on.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        sensorsOn_ = true;
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
    InputSystem::Of(engine_).setAccelerometerPresent(accelerometer_ != nullptr);
}

// Devices are closed before the subsystem they belong to is quit.
SdlInputBridge::~SdlInputBridge() {
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (sensorsOn_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (pad_) SDL_GameControllerClose(pad_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBridge::setSizes(int drawableWidth, int drawableHeight, int windowWidth,
                              int windowHeight) {
    width_ = drawableWidth;
    height_ = drawableHeight;
    // Mouse events come in window points: a 1280 point window with 2560 pixels gives a scale of 2.
    // A window size of 0 falls back to 1 and avoids the division.
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.f;
    EventSystem::Of(engine_).setScreenSize(Vec2(drawableWidth, drawableHeight));
}

// Gives a finger its pointer id on first sight and the same one until it lifts. Ids count up from
// 1 and are not handed out again, so a new touch is a new pointer even if SDL reuses its finger
// id.
int SdlInputBridge::pointerFor(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    return fingers_[finger] = nextFinger_++;
}

void SdlInputBridge::handle(const SDL_Event& e) {
    InputSystem& input = InputSystem::Of(engine_);
    EventSystem& ui = EventSystem::Of(engine_);
    const int primary = EventSystem::PrimaryPointer;
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touches
            Vec2 p(e.motion.x * scaleX_, e.motion.y * scaleY_);
            input.setPointerPosition(p);
            ui.pointerMove(primary, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches. Taking those as well would press twice
            // for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p(e.button.x * scaleX_, e.button.y * scaleY_);
            // The position is set before the button, so code reacting to the press finds the
            // pointer where the click was.
            input.setPointerPosition(p);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                ui.pointerDown(primary, p);
                input.keyDown("Mouse0");
            } else {
                ui.pointerUp(primary, p);
                input.keyUp("Mouse0");
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window: x = 0.5 at a width of 2560 is pixel
            // 1280.
            Vec2 p(e.tfinger.x * width_, e.tfinger.y * height_);
            int id = pointerFor(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) ui.pointerDown(id, p);
            if (e.type == SDL_FINGERMOTION) ui.pointerMove(id, p);
            if (e.type == SDL_FINGERUP) {
                ui.pointerUp(id, p);
                // Dropped only after pointerUp, which needs the same id as the press.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-down events. Skipping them leaves one keyDown per
            // press.
            if (e.key.repeat) break;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL gives an empty name for a key it has no name for.
            if (!name || !*name) break;
            if (e.type == SDL_KEYDOWN)
                input.keyDown(name);
            else
                input.keyUp(name);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad is kept and later ones are ignored while it is open. Here `which` is a
            // device index; in the removed event it is an instance id, hence the different
            // comparison there.
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                // A pad with a motion sensor tilts like a phone when the device has none.
                if (pad_ && !accelerometer_ &&
                    SDL_GameControllerHasSensor(pad_, SDL_SENSOR_ACCEL) &&
                    SDL_GameControllerSetSensorEnabled(pad_, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
                    input.setAccelerometerPresent(true);
            }
            break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
                input.setAcceleration(gravityOf(e.sensor.data));
            break;
        // A pad's sensor counts only when the device has none, so two sources never overwrite each
        // other's tilt.
        case SDL_CONTROLLERSENSORUPDATE:
            if (!accelerometer_ && e.csensor.sensor == SDL_SENSOR_ACCEL)
                input.setAcceleration(gravityOf(e.csensor.data));
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                input.resetGamepad();
                // The tilt goes away with the pad unless the device has an accelerometer of its
                // own.
                input.setAccelerometerPresent(accelerometer_ != nullptr);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* b = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                input.gamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Scales the 16-bit axis value to a fraction: 16384 gives about 0.5. An axis SDL has
            // no name for is skipped.
            if (const char* a = SDL_GameControllerGetStringForAxis(
                    static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                input.gamepadAxis(a, e.caxis.value / 32767.f);
            break;
        case SDL_WINDOWEVENT:
            // A key or button let go while another window has the focus may not be reported here,
            // so held input is ended at once.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.releaseAll();
                ui.cancelAll();
            }
            break;
        default:
            break;
    }
}

}  // namespace hw::platform_sdl
