#pragma once

#include "engine/core/Math.h"

namespace hw {
class BoxCollider;
}

namespace haulway {

// Where a box stands on the ground: a rectangle (its centre, the unit direction of its
// length, half its width and half its length) and the heights it spans, in world space.
// What drives on the ground meets what it overlaps.
struct Footprint {
    hw::Vec2 centre{0.f};
    hw::Vec2 along{0.f, 1.f};  // unit, on the ground (x, z)
    float halfWidth = 0.f, halfLength = 0.f;
    float low = 0.f, high = 0.f;

    // The footprint of a box collider where it stands now.
    static Footprint Of(const hw::BoxCollider& box);
    // A strip of ground from `from` along the level unit `direction`, `length` metres long
    // and `halfWidth` to each side, spanning the heights from a metre below `from` to three
    // above it.
    static Footprint Strip(const hw::Vec3& from, const hw::Vec3& direction, float length,
                           float halfWidth);

    // Whether the two overlap on the ground and in height (by the separating axes of the
    // two rectangles).
    bool overlaps(const Footprint& other) const;
    // The radius of a circle around the centre that holds the rectangle.
    float reach() const;
};

}  // namespace haulway
