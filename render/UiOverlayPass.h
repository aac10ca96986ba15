#pragma once

#include <memory>

#include "render/DrawListRenderer.h"
#include "render/FontAtlas.h"
#include "render/OverlayPass.h"
#include "render/UiPainter.h"

struct ImGuiContext;

namespace hw::render {

// Draws the user interface over the scene: every live graphic of the active
// canvases, back to front, then the engine's DebugOverlay commands on top.
// Shapes and glyph quads come from Dear ImGui's draw lists (a context of its
// own, sharing the font atlas); the renderer's shader draws them.
class UiOverlayPass : public OverlayPass {
  public:
    // Null (with a log line) when the UI shader does not build.
    static std::unique_ptr<UiOverlayPass> Create(bool gles, ProgramCache* cache = nullptr);
    ~UiOverlayPass() override;

    void draw(const Engine& engine, GlState& gl, int width, int height) override;

    class Key {
        friend class UiOverlayPass;
        Key() = default;
    };
    UiOverlayPass(Key, bool gles, ProgramCache* cache);

  private:
    struct ContextDeleter {
        void operator()(ImGuiContext* context) const;
    };
    FontAtlas fonts_;  // before the context, which borrows it
    DrawListRenderer drawer_;
    UiPainter painter_;
    std::unique_ptr<ImGuiContext, ContextDeleter> context_;
};

}  // namespace hw::render
