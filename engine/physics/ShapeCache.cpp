/*
 * Turns a collider's size and its object's scale into a Bullet shape, handing the same shape to
 * entries of equal size. `build` fills in the entry's size and `Rescaled` later compares that with
 * the present one. The cache holds weak pointers, so the entries own the shapes.
 */
#include "engine/physics/ShapeCache.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/physics/BulletConversions.h"

namespace hw::physics {

void ShapeCache::build(ColliderEntry& e) {
    ColliderShape s = e.collider->shape();
    Vec3 scale = WorldScale(e.collider->transform());
    e.kind = s.kind;
    if (s.kind == ColliderShape::Kind::Box) {
        // The floor keeps a box with a zero scale on one axis from becoming flat: its half extent
        // there is 0.0001 m.
        e.halfExtents = glm::max(s.halfExtents * scale, Vec3(1e-4f));
        // The leading 0 marks a box and 1 a sphere, so their keys cannot clash.
        e.shape = shared({0, e.halfExtents.x, e.halfExtents.y, e.halfExtents.z}, [&] {
            auto box = std::make_unique<btBoxShape>(ToBt(e.halfExtents));
            // The default margin would round thin boxes off.
            float smallest = std::min({e.halfExtents.x, e.halfExtents.y, e.halfExtents.z});
            // A half thickness of 0.01 gets a margin of 0.005.
            if (smallest < 0.04f) box->setMargin(smallest * 0.5f);
            return std::unique_ptr<btCollisionShape>(std::move(box));
        });
    } else {
        e.radius = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), 1e-4f);
        e.shape = shared({1, e.radius, 0.f, 0.f}, [&] {
            return std::unique_ptr<btCollisionShape>(std::make_unique<btSphereShape>(e.radius));
        });
    }
}

// The size formulas must match those in `build`, floor included, or an unchanged collider would
// keep counting as rescaled.
bool ShapeCache::Rescaled(const ColliderEntry& e) {
    ColliderShape s = e.collider->shape();
    Vec3 scale = WorldScale(e.collider->transform());
    if (s.kind == ColliderShape::Kind::Box)
        return glm::length(glm::max(s.halfExtents * scale, Vec3(1e-4f)) - e.halfExtents) > 1e-6f;
    float r = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    return std::abs(r - e.radius) > 1e-6f;
}

template <class Make>
std::shared_ptr<btCollisionShape> ShapeCache::shared(const Key& key, Make make) {
    auto& slot = shapes_[key];
    if (auto shape = slot.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape(make());
    slot = shape;
    // Expired slots are swept out only after real growth. If 50 survive a sweep, the next comes at
    // 165 slots. The new slot survives, as `shape` still holds it.
    if (shapes_.size() > 2 * liveKinds_ + 64) prune();
    return shape;
}

void ShapeCache::prune() {
    for (auto it = shapes_.begin(); it != shapes_.end();)
        it = it->second.expired() ? shapes_.erase(it) : std::next(it);
    liveKinds_ = shapes_.size();
}

}  // namespace hw::physics
