#pragma once

#include <LinearMath/btTransform.h>

namespace hw::physics {

struct ColliderEntry;

// Where a registered collider's shape stands in Bullet: its own object's pose, or its
// body's pose with its place in the body.
btTransform ShapePose(const ColliderEntry& e);

// Whether two registered shapes (boxes and spheres) touch or overlap where Bullet has
// them, worked out exactly from their poses and sizes: what a contact test between
// them would find, without one.
bool ShapesOverlap(const ColliderEntry& a, const ColliderEntry& b);

}  // namespace hw::physics
