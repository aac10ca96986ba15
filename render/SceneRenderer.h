#pragma once

#include <array>
#include <memory>
#include <vector>

#include "render/FrameProfiler.h"
#include "render/GlState.h"
#include "render/MeshCache.h"
#include "render/OverlayPass.h"
#include "render/ShaderProgram.h"

namespace hw {
class Engine;
}

namespace hw::render {

// Draws one frame of an engine's scene: the sky, then every live MeshRenderer
// lit by the sun (or the scene's directional light), the ambient colour and up
// to MaxLights point and spot lights per pixel, in fog; then the sky where no
// mesh is, then the overlays.
class SceneRenderer {
  public:
    static constexpr size_t MaxLights = 8;        // per mesh, as the shader's arrays
    static constexpr size_t MaxSceneLights = 31;  // nearest the camera, per frame
    // Meshes at least this big (bounding radius, metres) that lights touch are
    // drawn in TilesX x TilesY screen tiles, each with the lights that reach it.
    static constexpr float TiledRadius = 40.f;
    static constexpr int TilesX = 4, TilesY = 4;

    explicit SceneRenderer(bool gles);
    ~SceneRenderer();
    bool valid() const { return litValid() && sky_.valid(); }

    void render(const Engine& engine, int width, int height);
    void addOverlay(std::unique_ptr<OverlayPass> overlay);

    // Figures of the last frame, for the benchmark and the log.
    struct Stats {
        int drawn = 0;
        int culled = 0;
        int lights = 0;
        int tiles = 0;  // tile draws of big meshes
    };
    const Stats& stats() const { return stats_; }

    // The passes of a frame, as the profiler names them; present (the swap) is timed
    // by the display.
    enum Pass : size_t { Prepare, Opaque, Sky, Ui, Present };
    FrameProfiler& profiler() { return profiler_; }
    GlState& gl() { return gl_; }

  private:
    struct Frame;
    struct Draw;
    class LitPass;

    // The steps of a frame, in order.
    void clearToSky(const Frame& frame) const;
    void drawMeshes(const std::vector<Draw>& draws, const Frame& frame);
    std::vector<Draw> visibleMeshes(const Engine& engine, const Frame& frame);
    void drawSky(const Frame& frame);

    // The lit shader compiled for each number of lights a mesh can have.
    struct LitVariant {
        ShaderProgram program;
        int uModel = -1, uNormal = -1, uTint = -1, uEmission = -1;
        int uPos = -1, uDir = -1, uCol = -1;
    };
    bool litValid() const {
        for (const auto& v : lit_)
            if (!v.program.valid()) return false;
        return true;
    }

    GlState gl_;
    FrameProfiler profiler_;
    std::array<LitVariant, MaxLights + 1> lit_;
    ShaderProgram sky_;
    unsigned emptyVao_ = 0;  // the sky triangle is made in its vertex shader
    MeshCache meshes_;
    std::vector<std::unique_ptr<OverlayPass>> overlays_;
    Stats stats_;
    int frame_ = 0;
};

}  // namespace hw::render
