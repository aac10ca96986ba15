/*
 * Keeps a sphere's radius finite and not negative, and describes it to the physics code as a
 * ColliderShape.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ColliderExposure.h"

namespace hw {

void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("SphereCollider on '" + gameObject().name() + "': radius must be finite");
        return;
    }
    // The sign is dropped rather than refused, so -2 is stored as 2. The field must be set before
    // shapeChanged(), since shape() reads it.
    radius_ = std::abs(radius);
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

const ExposedType& SphereCollider::Exposed() {
    // The radius gets its range here, inside the settings that ExposeColliderSettings wraps around
    // it; setRadius itself checks only for a finite value.
    static const auto table = ExposeColliderSettings(
        Exposure<SphereCollider>("SphereCollider")
            .property(
                "radius", [](const SphereCollider& c) { return c.radius(); },
                [](SphereCollider& c, float v) { c.setRadius(v); },
                rules::Between<float>{PhysicsRanges::LeastSize,
                                      static_cast<float>(PhysicsRanges::MostDistance)}));
    return table;
}

}  // namespace hw
