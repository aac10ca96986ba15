#pragma once

#include <memory>
#include <vector>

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
    static constexpr size_t MaxSceneLights = 32;  // nearest the camera, per frame

    explicit SceneRenderer(bool gles);
    ~SceneRenderer();
    bool valid() const { return lit_.valid() && sky_.valid(); }

    void render(const Engine& engine, int width, int height);
    void addOverlay(std::unique_ptr<OverlayPass> overlay);

    // Figures of the last frame, for the benchmark and the log.
    struct Stats {
        int drawn = 0;
        int culled = 0;
        int lights = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    ShaderProgram lit_;
    ShaderProgram sky_;
    unsigned emptyVao_ = 0;  // the sky triangle is made in its vertex shader
    MeshCache meshes_;
    std::vector<std::unique_ptr<OverlayPass>> overlays_;
    Stats stats_;
    int frame_ = 0;
};

}  // namespace hw::render
