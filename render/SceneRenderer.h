#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "render/BlobShadows.h"
#include "render/FrameProfiler.h"
#include "render/GlState.h"
#include "render/LightMap.h"
#include "render/MeshCache.h"
#include "render/OverlayPass.h"
#include "render/ProgramCache.h"
#include "render/ShaderProgram.h"
#include "render/SignTextures.h"
#include "render/SkyDome.h"
#include "render/StaticMerge.h"
#include "render/SurfaceTextures.h"

namespace hw {
class Engine;
class RenderSettings;
}  // namespace hw

namespace hw::render {

// Draws one frame of an engine's scene. Prepare: the live meshes, each piece of the world
// merged into one mesh per surface, culled by the view, the fog and (small things) their
// distance, gathered into one instanced draw per mesh and surface. Lights: the point and
// spot lights drawn into the light map on the ground ahead. Opaque: what stands, by
// shader and texture and front to back, then the ground, roads before the grass under
// them, then the sky where nothing covers it; each lit by the sun and ambient per
// vertex and the light map per pixel, on its surface's texture, in fog. Decals: the
// vehicles' shadows. Then the overlays (the user interface).
class SceneRenderer {
  public:
    static constexpr int SurfaceUnit = 0, LightMapUnit = 1;
    // A small thing is culled once it would be fewer pixels across than this at 720 lines.
    static constexpr float SmallestPixels = 2.5f;

    // Programs come from `cache` where it holds them, and go into it when compiled.
    SceneRenderer(bool gles, ProgramCache* cache = nullptr);
    ~SceneRenderer();
    bool valid() const;

    void render(const Engine& engine, int width, int height);
    void addOverlay(std::unique_ptr<OverlayPass> overlay);

    // Figures of the last frame, for the tests and the log.
    struct Stats {
        int instances = 0;  // meshes drawn, each merged piece counting once
        int culled = 0;
        int batches = 0;
        int lights = 0;  // point and spot lights drawn into the light map
        int shadows = 0;
        int merged = 0;  // pieces drawn merged
    };
    const Stats& stats() const { return stats_; }

    // The passes of a frame, as the profiler names them; present (the swap) is timed
    // by the display.
    enum Pass : size_t { Prepare, Lights, Opaque, Decals, Ui, Present };
    FrameProfiler& profiler() { return profiler_; }
    GlState& gl() { return gl_; }
    // Bytes the renderer's meshes and textures hold on the GPU.
    size_t gpuBytes() const;

  private:
    struct Frame;
    struct Batch;
    struct LitProgram {
        ShaderProgram program;
        int uViewProjection = -1, uEye = -1, uSunDirection = -1, uSunColour = -1, uAmbient = -1;
        int uSurface = -1, uWindowGlow = -1, uFogColour = -1, uFogDensity = -1;
        int uLightMap = -1, uMapOrigin = -1, uMapU = -1, uMapV = -1, uMapGround = -1,
            uStanding = -1;
        bool preparedThisFrame = false;
    };
    // By whether the surface is textured and whether point and spot lights reach it; plain
    // paint under lamps is drawn textured with a white texture (one program less to hold).
    LitProgram& program(bool textured, bool lights) { return lit_[lights ? 2 : textured ? 1 : 0]; }

    void gatherLights(const Engine& engine, Frame& frame);
    void gatherMeshes(const Engine& engine, Frame& frame);
    // The copy of `mesh` at `model`, in the frame's batch of each of its parts; with a
    // texture, in that texture's batch instead (a sign's face).
    void addInstances(Frame& frame, const SplitMesh& mesh, const Mat4& model, const Vec3& tint,
                      float glow, unsigned texture = 0);
    void drawOpaque(const Frame& frame);
    void use(LitProgram& p, const Frame& frame);

    GlState gl_;
    FrameProfiler profiler_;
    std::array<LitProgram, 3> lit_;
    ShaderProgram decals_;  // the shadows' and the light map's
    SkyDome sky_;
    BlobShadows shadows_;
    SurfaceTextures surfaces_;
    unsigned white_ = 0;  // for plain paint under lamps
    LightMap lightMap_;
    SignTextures signs_;
    std::map<unsigned, size_t> signBatches_;  // the frame's batch of each sign texture
    std::vector<LightMap::Light> lights_;
    MeshCache meshes_;
    StaticMerge merge_;
    unsigned instanceBuffer_ = 0;
    std::vector<std::unique_ptr<OverlayPass>> overlays_;
    // Kept from frame to frame, so that a frame allocates nothing once they have grown.
    std::vector<Batch> batches_;
    std::vector<GpuInstance> instances_;
    std::vector<size_t> order_;
    Stats stats_;
    uint64_t frame_ = 0;
};

}  // namespace hw::render
