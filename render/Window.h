#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace hw::render {

struct WindowOptions {
    std::string title = "Haulway";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool preferGles = false;  // ask for OpenGL ES 3.0 first (the phones' API)
    // Where the renderer keeps its compiled shaders between runs; none when empty.
    std::filesystem::path shaderCache;
};

// An SDL window with an OpenGL context current on this thread: desktop 3.3 core,
// or OpenGL ES 3.0 when desktop GL is not there (or when asked for first).
class Window {
  public:
    // Null, with a log line, when no window or context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Pixels of the back buffer (larger than the window size on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    // Size in window points (what mouse positions are measured in).
    void windowSize(int& width, int& height) const;
    void swap();
    void toggleFullscreen();
    void setVsync(bool on);

    bool gles() const { return gles_; }
    const std::string& rendererName() const { return renderer_; }
    const std::string& versionName() const { return version_; }

    class Key {
        friend class Window;
        Key() = default;
    };
    explicit Window(Key) {}

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    std::string renderer_;
    std::string version_;
};

}  // namespace hw::render
