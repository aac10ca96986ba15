#pragma once

// Conversions between the engine's maths types and Bullet's, for the physics
// layer's own files (no header outside engine/physics includes Bullet).

#include <LinearMath/btTransform.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace hw::physics {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The product of the local scales up the hierarchy; rotated non-uniform scales
// are not representable by a box and are taken axis by axis.
inline Vec3 WorldScale(const Transform& t) {
    Vec3 s{1.f};
    for (const Transform* p = &t; p; p = p->parent())
        s *= glm::abs(p->localScale());
    return s;
}

inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// The collider's shape pose in world space (its centre offset included).
inline btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.transformPoint(c.center())));
}

}  // namespace hw::physics
