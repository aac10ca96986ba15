/*
 * Keeps a box's full edge lengths and describes them to the physics layer as half extents. Changes
 * go through setSize, which calls shapeChanged after storing, and the exposed table uses the same
 * setters as code does.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hw {

void BoxCollider::setSize(const Vec3& size) {
    // A bad size is refused as a whole and the old one stays in force.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Log::Warning("BoxCollider on '" + gameObject().name() + "': size must be finite");
        return;
    }
    // Negative lengths count by magnitude: (-2, 4, 6) is stored as (2, 4, 6).
    size_ = glm::abs(size);
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // A size of (2, 4, 6) gives (1, 2, 3), measured from the centre.
    s.halfExtents = size_ * 0.5f;
    return s;
}

const ExposedType& BoxCollider::Exposed() {
    static const auto table =
        Exposure<BoxCollider>("BoxCollider")
            .property(
                "center", [](const BoxCollider& c) { return c.center(); },
                [](BoxCollider& c, const Vec3& v) { c.setCenter(v); })
            .property(
                "size", [](const BoxCollider& c) { return c.size(); },
                [](BoxCollider& c, const Vec3& v) { c.setSize(v); })
            .property(
                "isTrigger", [](const BoxCollider& c) { return c.isTrigger(); },
                [](BoxCollider& c, bool v) { c.setTrigger(v); })
            .property(
                "collisionGroup", [](const BoxCollider& c) { return c.filter().group; },
                [](BoxCollider& c, CollisionMask g) {
                    // Group and mask are set together, so the current mask is passed back
                    // unchanged.
                    c.setFilter({g, c.filter().mask});
                })
            .property(
                "collisionMask", [](const BoxCollider& c) { return c.filter().mask; },
                [](BoxCollider& c, CollisionMask m) {
                    c.setFilter({c.filter().group, m});
                })
            .property(
                "enabled", [](const BoxCollider& c) { return c.enabled(); },
                [](BoxCollider& c, bool v) { c.setEnabled(v); });
    return table;
}

}  // namespace hw
