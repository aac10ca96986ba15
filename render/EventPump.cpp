/*
 * Empties the event queue in one call and folds it into flags. Flags are only ever raised, so one
 * poll can report both background and foreground, without telling which came last.
 */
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
            case SDL_APP_TERMINATING:
                r.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                r.background = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                r.foreground = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) r.resized = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) r.background = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) r.foreground = true;
                break;
            case SDL_KEYDOWN:
                // A held key repeats, which would keep flipping the mode.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.toggleFullscreen();
                break;
            default:
                break;
        }
        // Calling an empty std::function would throw.
        if (forward_) forward_(e);
    }
    return r;
}

}  // namespace hw::render
