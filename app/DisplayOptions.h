#pragma once

#include <string>

namespace haulway {

// How a run with a window looks: size, GL flavour, and what it reports.
struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool gles = false;  // OpenGL ES 3.0 first
    bool vsync = true;
    std::string screenshot;  // PNG of the last frame of a --frames run
    bool reportFps = false;  // print frames per second and the GL renderer at the end
};

}  // namespace haulway
