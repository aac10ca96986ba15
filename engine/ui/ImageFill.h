#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace hw {

// How an image shows only part of itself, for bars and gauges.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
struct FillSettings {
    FillMethod method = FillMethod::None;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.f;
};

// The visible part of a filled image, in unit coordinates of its rectangle
// (0,0 top-left, 1,1 bottom-right), which double as texture coordinates.
class ImageFill {
  public:
    // A triangle fan: triangles (0, i, i + 1). Empty when nothing shows.
    static std::vector<Vec2> Fan(const FillSettings& fill);
    // The area of a fan, for checks.
    static float Area(const std::vector<Vec2>& fan);
};

}  // namespace hw
