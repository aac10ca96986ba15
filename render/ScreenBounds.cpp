/*
 * Projects the eight corners of the cube around a sphere and encloses them in a pixel rectangle.
 */
#include "render/ScreenBounds.h"

#include <algorithm>

namespace hw::render {

ScreenBounds ScreenBounds::OfSphere(const Mat4& viewProjection, const Vec3& centre, float radius,
                                    int width, int height) {
    const ScreenBounds whole{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
    Vec2 lo(1.f), hi(-1.f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                          (corner & 4) ? radius : -radius);
        const glm::vec4 clip = viewProjection * glm::vec4(centre + offset, 1.f);
        // Dividing by a w at or below zero would mirror or blow up the point, so one such corner
        // gives the whole window.
        if (clip.w <= 1e-3f) return whole;
        const Vec2 ndc = Vec2(clip) / clip.w;
        if (corner == 0) lo = hi = ndc;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    // On a window 800 wide, -0.5 becomes 200. A sphere wholly off one side clamps to an empty
    // rectangle.
    const Vec2 a = glm::clamp((lo * 0.5f + 0.5f) * size, Vec2(0.f), size);
    const Vec2 b = glm::clamp((hi * 0.5f + 0.5f) * size, Vec2(0.f), size);
    return {a.x, a.y, b.x, b.y};
}

}  // namespace hw::render
