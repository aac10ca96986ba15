/*
 * Opens an SDL window together with an OpenGL context, trying desktop GL and OpenGL ES in the
 * preferred order and keeping the first pair that works. Open does the whole setup before handing
 * the object out, so the size, swap and fullscreen calls use the window without checking it. The
 * destructor releases the context, the window and the SDL subsystems.
 */
#include "render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace hw::render {
namespace {

struct ContextRequest {
    bool gles;
    int major, minor;
};

// SDL reads these attributes when it creates the window and the context, so they have to be set
// before both.
void requestContext(const ContextRequest& r) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        r.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Needs a current context. glGetString gives null when it fails, and building a std::string from
// null is undefined, so "?" takes its place.
const char* glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    auto w = std::make_unique<Window>(Key{});
    const ContextRequest desktop{false, 3, 3}, es{true, 3, 0};
    const ContextRequest order[] = {options.preferGles ? es : desktop,
                                    options.preferGles ? desktop : es};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each attempt makes its own window, because the pixel format is fixed at window creation from
    // the attributes just set. With preferGles false, 3.3 core is tried first and ES 3.0 only if
    // that fails.
    for (const ContextRequest& r : order) {
        requestContext(r);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!w->window_) continue;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = r.gles;
            break;
        }
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        Log::Error(std::string("Cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: ") +
                   SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    // Creating the context also made it current, which these GL queries and the swap interval
    // depend on.
    w->renderer_ = glString(GL_RENDERER);
    w->version_ = glString(GL_VERSION);
    w->setVsync(options.vsync);
    Log::Info("Window: " + w->version_ + " on " + w->renderer_);
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setVsync(bool on) {
    // Adaptive sync first; plain sync where the driver has no adaptive mode.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace hw::render
