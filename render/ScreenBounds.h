#pragma once

#include "engine/core/Math.h"

namespace hw::render {

// A rectangle of the window in GL pixels (origin bottom-left), for scissoring.
struct ScreenBounds {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;

    bool overlaps(const ScreenBounds& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    // Where a sphere can show on a width x height window: the projection of
    // its bounding cube, or the whole window when it reaches behind the eye.
    static ScreenBounds OfSphere(const Mat4& viewProjection, const Vec3& centre, float radius,
                                 int width, int height);
};

}  // namespace hw::render
