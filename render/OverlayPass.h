#pragma once

namespace hw::render {

// Something drawn over the 3D scene each frame (the user interface, the
// frame-rate meter), in window pixels with the origin at the top left.
class OverlayPass {
  public:
    virtual ~OverlayPass() = default;
    virtual void draw(int width, int height) = 0;
};

}  // namespace hw::render
