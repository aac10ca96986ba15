/*
 * Stores a box's full edge lengths, gives physics half of them as its shape, and exposes the size
 * beside the settings shared by colliders.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ColliderExposure.h"

namespace hw {

void BoxCollider::setSize(const Vec3& size) {
    // One NaN or infinite component rejects the whole vector: the old size stays and
    // shapeChanged() is not called.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Log::Warning("BoxCollider on '" + gameObject().name() + "': size must be finite");
        return;
    }
    // Signs are dropped, so (-2, 1, 4) is kept as (2, 1, 4) and shape() yields half extents (1,
    // 0.5, 2).
    size_ = glm::abs(size);
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

const ExposedType& BoxCollider::Exposed() {
    static const auto table = ExposeColliderSettings(
        Exposure<BoxCollider>("BoxCollider")
            .property(
                "size", [](const BoxCollider& c) { return c.size(); },
                [](BoxCollider& c, const Vec3& v) { c.setSize(v); },
                rules::ComponentsBetween{PhysicsRanges::LeastSize, PhysicsRanges::MostDistance}));
    return table;
}

}  // namespace hw
