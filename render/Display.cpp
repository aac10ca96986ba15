#include "render/Display.h"

#include "engine/core/Log.h"
#include "render/UiOverlayPass.h"

namespace hw::render {

std::unique_ptr<Display> Display::Open(const WindowOptions& options) {
    auto window = Window::Open(options);
    if (!window) return nullptr;
    ProgramCache cache;
    if (!options.shaderCache.empty())
        cache = ProgramCache(options.shaderCache,
                             window->rendererName() + "; " + window->versionName());
    auto renderer = std::make_unique<SceneRenderer>(window->gles(), &cache);
    if (!renderer->valid()) {
        Log::Error("The renderer's shaders do not build on " + window->rendererName());
        return nullptr;
    }
    // Without its shader the UI is not drawn, but the game still plays.
    renderer->addOverlay(UiOverlayPass::Create(window->gles(), &cache));
    cache.save();
    return std::make_unique<Display>(Key{}, std::move(window), std::move(renderer));
}

// Members are built in declaration order, so window_ is already set when events_ binds to it.
Display::Display(Key, std::unique_ptr<Window> window, std::unique_ptr<SceneRenderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)), events_(*window_) {}

void Display::present(const Engine& engine) {
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    renderer_->render(engine, w, h);
    // The swap waits for the frame to be drawn: a software rasterizer's work shows here.
    FrameProfiler& profiler = renderer_->profiler();
    profiler.begin(SceneRenderer::Present);
    capture_.takeFrom(w, h);
    window_->swap();
    profiler.endFrame();
}

}  // namespace hw::render
