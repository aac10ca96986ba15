#include "platform_sdl/SdlInputBridge.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace hw::platform_sdl {

SdlInputBridge::SdlInputBridge(Engine& engine) : engine_(engine) {
    // Without a controller subsystem there is just no gamepad.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInputBridge::~SdlInputBridge() {
    if (pad_) SDL_GameControllerClose(pad_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBridge::setSizes(int drawableWidth, int drawableHeight, int windowWidth,
                              int windowHeight) {
    width_ = drawableWidth;
    height_ = drawableHeight;
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.f;
    EventSystem::Of(engine_).setScreenSize(Vec2(drawableWidth, drawableHeight));
}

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
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p(e.button.x * scaleX_, e.button.y * scaleY_);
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
            Vec2 p(e.tfinger.x * width_, e.tfinger.y * height_);
            int id = pointerFor(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) ui.pointerDown(id, p);
            if (e.type == SDL_FINGERMOTION) ui.pointerMove(id, p);
            if (e.type == SDL_FINGERUP) {
                ui.pointerUp(id, p);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (!name || !*name) break;
            if (e.type == SDL_KEYDOWN)
                input.keyDown(name);
            else
                input.keyUp(name);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                input.resetGamepad();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* b = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                input.gamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* a = SDL_GameControllerGetStringForAxis(
                    static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                input.gamepadAxis(a, e.caxis.value / 32767.f);
            break;
        case SDL_WINDOWEVENT:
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
