/*
 * Reduces colliders and stretches of road to oriented rectangles on the ground, each with a height
 * range, and tests two of them for overlap. `Of` and `Strip` both yield a unit `along`, which the
 * extents in `overlaps` depend on. In the 2D vectors, y holds world z.
 */
#include "game/traffic/Footprint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace haulway {
namespace {

hw::Vec2 Across(const hw::Vec2& along) {
    return {along.y, -along.x};
}

// Half the extent of `f` along the unit axis `axis`.
float Extent(const Footprint& f, const hw::Vec2& axis) {
    return f.halfLength * std::abs(glm::dot(f.along, axis)) +
           f.halfWidth * std::abs(glm::dot(Across(f.along), axis));
}

}  // namespace

Footprint Footprint::Of(const hw::BoxCollider& box) {
    const hw::Transform& t = box.transform();
    const hw::Vec3 half = 0.5f * box.size() * t.lossyScale();
    const hw::Vec3 c = t.transformPoint(box.center());
    Footprint f;
    f.centre = {c.x, c.z};
    // Laid along the box's own length on the ground, its extent along and across that: a
    // pitched or rolled box covers a little more or less ground than a level one.
    const hw::Vec3 axes[3] = {t.transformDirection({1.f, 0.f, 0.f}),
                              t.transformDirection({0.f, 1.f, 0.f}),
                              t.transformDirection({0.f, 0.f, 1.f})};
    const hw::Vec2 flat(axes[2].x, axes[2].z);
    const float l = glm::length(flat);
    // A box standing on end has no ground direction, so world z stands in and nothing is divided
    // by zero.
    f.along = l > 1e-4f ? flat / l : hw::Vec2(0.f, 1.f);
    const hw::Vec2 across = Across(f.along);
    float rise = 0.f;
    // Each half axis adds its share: pitched 30 degrees, a half length of 2 and half height of 0.5
    // cover 1.73 + 0.25 = 1.98 along the ground.
    for (int i = 0; i < 3; ++i) {
        const hw::Vec2 a(axes[i].x, axes[i].z);
        f.halfLength += half[i] * std::abs(glm::dot(a, f.along));
        f.halfWidth += half[i] * std::abs(glm::dot(a, across));
        rise += half[i] * std::abs(axes[i].y);
    }
    f.low = c.y - rise;
    f.high = c.y + rise;
    return f;
}

// `from` is the middle of the near edge, and only the heading of `direction` matters, not its
// length.
Footprint Footprint::Strip(const hw::Vec3& from, const hw::Vec3& direction, float length,
                           float halfWidth) {
    Footprint f;
    hw::Vec2 d(direction.x, direction.z);
    const float l = glm::length(d);
    f.along = l > 1e-5f ? d / l : hw::Vec2(0.f, 1.f);
    f.halfLength = 0.5f * length;
    f.halfWidth = halfWidth;
    f.centre = hw::Vec2(from.x, from.z) + f.halfLength * f.along;
    f.low = from.y - 1.f;
    f.high = from.y + 3.f;
    return f;
}

// Separating axis test: two rectangles are apart if their shadows are apart on one of their four
// edge directions. Merely touching counts as apart, in height too.
bool Footprint::overlaps(const Footprint& o) const {
    if (high <= o.low || o.high <= low) return false;
    const hw::Vec2 gap = o.centre - centre;
    for (const hw::Vec2& axis : {along, Across(along), o.along, Across(o.along)})
        if (std::abs(glm::dot(gap, axis)) >= Extent(*this, axis) + Extent(o, axis)) return false;
    return true;
}

// Half the diagonal: a circle of this radius about the centre holds the whole rectangle, whatever
// its heading.
float Footprint::reach() const {
    return std::hypot(halfWidth, halfLength);
}

}  // namespace haulway
