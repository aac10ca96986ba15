/*
 * Supplies the radius and the sphere shape of a collider, and exposes its properties by name. A
 * new radius is stored before `shapeChanged` is called, so that `shape` already answers with the
 * new size.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hw {

// NaN and infinity are refused and the old radius stays. A negative radius loses its sign, so -2
// becomes 2; zero is accepted.
void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("SphereCollider on '" + gameObject().name() + "': radius must be finite");
        return;
    }
    radius_ = std::abs(radius);
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // This is the radius before scaling; the object's scale is applied where the Bullet shape is
    // built.
    s.radius = radius_;
    return s;
}

const ExposedType& SphereCollider::Exposed() {
    static const auto table =
        Exposure<SphereCollider>("SphereCollider")
            .property(
                "center", [](const SphereCollider& c) { return c.center(); },
                [](SphereCollider& c, const Vec3& v) { c.setCenter(v); })
            .property(
                "radius", [](const SphereCollider& c) { return c.radius(); },
                [](SphereCollider& c, float v) { c.setRadius(v); })
            .property(
                "isTrigger", [](const SphereCollider& c) { return c.isTrigger(); },
                [](SphereCollider& c, bool v) { c.setTrigger(v); })
            .property(
                "collisionGroup", [](const SphereCollider& c) { return c.filter().group; },
                [](SphereCollider& c, CollisionMask g) {
                    // `setFilter` takes group and mask together, so the half not being set is read
                    // back and passed along.
                    c.setFilter({g, c.filter().mask});
                })
            .property(
                "collisionMask", [](const SphereCollider& c) { return c.filter().mask; },
                [](SphereCollider& c, CollisionMask m) {
                    c.setFilter({c.filter().group, m});
                })
            .property(
                "enabled", [](const SphereCollider& c) { return c.enabled(); },
                [](SphereCollider& c, bool v) { c.setEnabled(v); });
    return table;
}

}  // namespace hw
