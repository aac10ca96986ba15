#pragma once

#include <functional>

union SDL_Event;

namespace hw::render {

class Window;

// Drains SDL's event queue once a frame. The window's own keys (F11 for
// fullscreen) are handled here; every event is also handed to `forward`,
// where the input layer turns it into pointers, keys and actions.
class EventPump {
  public:
    struct Result {
        bool quit = false;
        bool resized = false;
        // The application went to the background (a phone's home button, a
        // minimised window) or came back to the front.
        bool background = false;
        bool foreground = false;
    };
    using Forward = std::function<void(const SDL_Event&)>;

    explicit EventPump(Window& window) : window_(window) {}
    void setForward(Forward forward) { forward_ = std::move(forward); }
    Result poll();

  private:
    Window& window_;
    Forward forward_;
};

}  // namespace hw::render
