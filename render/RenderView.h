#pragma once

#include "engine/core/Math.h"

namespace hw {
class Engine;
}

namespace hw::render {

// Where the frame is seen from: the first live Camera, else a trailing view of
// the object tagged "Player", else a fixed view over the origin.
struct RenderView {
    Vec3 eye{0.f};
    Vec3 forward = math::Forward;
    Mat4 view{1.f};
    Mat4 projection{1.f};
    float farClip = 1500.f;

    Mat4 viewProjection() const { return projection * view; }
    static RenderView For(const Engine& engine, float aspect);
};

}  // namespace hw::render
