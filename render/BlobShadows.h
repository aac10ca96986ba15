#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "render/GlState.h"
#include "render/GpuMesh.h"
#include "render/PositionArray.h"
#include "render/ShaderProgram.h"

namespace hw {
class Engine;
class Rigidbody;
}  // namespace hw

namespace hw::render {

// A soft shadow on the ground under every vehicle and trailer: every moving body of the
// scene with solid boxes (its own object's and its children's, down to the next body)
// gets one the shape of their footprint, laid on the ground found straight below it and
// fading as the body rises off it. Drawn after the opaque world, multiplied into it.
class BlobShadows {
  public:
    // Draws with `decals`, the decals' program (it outlives the shadows).
    explicit BlobShadows(const ShaderProgram& decals);
    ~BlobShadows();
    BlobShadows(const BlobShadows&) = delete;
    BlobShadows& operator=(const BlobShadows&) = delete;

    bool valid() const { return program_.valid(); }

    // The shadow of one body as the quad's placement (the unit square of x and z, from
    // -1 to 1, to the ground) with its darkness and how far out (in x and z, of the
    // quad's half sides) it keeps it before fading; none when no ground is below it
    // within reach.
    struct Blob {
        Mat4 place{1.f};
        float darkness = 0.f;
        Vec2 inner{0.5f};
    };
    static bool Of(const Engine& engine, const Rigidbody& body, Blob& out);

    // Finds the shadows of the frame's bodies within `range` of the eye and draws them.
    void draw(const Engine& engine, GlState& gl, const Mat4& viewProjection, const Vec3& eye,
              float range);
    int drawn() const { return drawn_; }

  private:
    const ShaderProgram& program_;
    PositionArray quad_;
    unsigned instances_ = 0;
    std::vector<GpuInstance> blobs_;
    int drawn_ = 0;
};

}  // namespace hw::render
