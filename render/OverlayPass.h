#pragma once

namespace hw {
class Engine;
}

namespace hw::render {

class GlState;

// Something drawn over the 3D scene each frame (the user interface, the
// developer overlay), in window pixels with the origin at the top left.
class OverlayPass {
  public:
    virtual ~OverlayPass() = default;
    virtual void draw(const Engine& engine, GlState& gl, int width, int height) = 0;
};

}  // namespace hw::render
