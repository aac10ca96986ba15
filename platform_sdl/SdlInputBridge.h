#pragma once

#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace hw {
class Engine;
}

namespace hw::platform_sdl {

// Turns SDL's events into the engine's input: the mouse as the primary
// pointer, each finger as a pointer of its own, keys and the gamepad into the
// input layer, the accelerometer (the device's, else a gamepad's) into its
// tilt. Positions are scaled from window points to drawable pixels.
class SdlInputBridge {
  public:
    explicit SdlInputBridge(Engine& engine);
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    // The drawable size in pixels and the window size in points, once a frame.
    void setSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    void handle(const SDL_Event& event);

  private:
    int pointerFor(int64_t finger);

    Engine& engine_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    int width_ = 0, height_ = 0;
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 1;
    _SDL_GameController* pad_ = nullptr;
    _SDL_Sensor* accelerometer_ = nullptr;  // the device's own, when it has one
    bool sensorsOn_ = false;
};

}  // namespace hw::platform_sdl
