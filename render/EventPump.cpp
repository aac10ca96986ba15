#include "render/EventPump.h"

#include <SDL.h>

#include "render/Window.h"

namespace hw::render {

EventPump::Result EventPump::poll() {
    Result r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                r.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) r.resized = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.toggleFullscreen();
                break;
            default:
                break;
        }
        if (forward_) forward_(e);
    }
    return r;
}

}  // namespace hw::render
