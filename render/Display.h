#pragma once

#include <memory>
#include <string>

#include "render/EventPump.h"
#include "render/FrameCapture.h"
#include "render/SceneRenderer.h"
#include "render/Window.h"

namespace hw {
class Engine;
}

namespace hw::render {

// Everything a windowed run needs each frame: the window, its events, the
// scene renderer and the screenshots.
class Display {
  public:
    // Null (with a log line) when no window or no working shaders can be had.
    static std::unique_ptr<Display> Open(const WindowOptions& options);

    EventPump::Result pollEvents() { return events_.poll(); }
    // Draws the engine's scene and overlays, takes pending screenshots, swaps.
    void present(const Engine& engine);
    void requestScreenshot(std::string path, FrameCapture::Done done = {}) {
        capture_.request(std::move(path), std::move(done));
    }

    Window& window() { return *window_; }
    EventPump& events() { return events_; }
    SceneRenderer& renderer() { return *renderer_; }

    class Key {
        friend class Display;
        Key() = default;
    };
    Display(Key, std::unique_ptr<Window> window, std::unique_ptr<SceneRenderer> renderer);

  private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> renderer_;
    EventPump events_;
    FrameCapture capture_;
};

}  // namespace hw::render
