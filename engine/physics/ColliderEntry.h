#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace hw::physics {

struct BodyEntry;

// Which kind of entry a Bullet object's user pointer holds.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// What the physics layer keeps on one registered collider.
struct ColliderEntry {
    Collider* collider = nullptr;
    BodyEntry* body = nullptr;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vec3 halfExtents{0.f};                    // scaled
    float radius = 0.f;                       // scaled
    std::shared_ptr<btCollisionShape> shape;  // shared by every collider of this size
    // Static colliders and triggers have an object of their own; a rigid body's
    // solid colliders are children of its compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    int child = -1;
    uint64_t synced = 0;
    const Transform* transform = nullptr;
    size_t listIndex = 0;              // in the pending batch while waiting to be added
    bool pending = false;              // not in Bullet yet: added in one batch at the next sync
    bool listedTrigger = false;        // in the list of trigger volumes
    bool inWorld = false;              // `object` is in Bullet's world (or its markers' tree)
    btDbvtNode* markerLeaf = nullptr;  // its leaf in the markers' tree, for a marker
    // A disabled static collider keeps its entry, watch and Bullet object, so
    // that showing it again costs no allocation of ours: only Bullet's proxy.
    bool dormant = false;
    // Dormant but still in Bullet until the next sync: a piece hidden and shown
    // again within one frame (a city behind the truck as it leaves) costs nothing.
    bool leaving = false;
    // The groups it was counted under among the fixed solid colliders, or for a fixed
    // trigger volume the groups it sees (ColliderTable).
    CollisionMask countedGroups = 0;
    CollisionMask countedSight = 0;
    size_t leavingIndex = 0;  // in the leaving list while leaving
};

// A marker: a static collider that touches nothing (a lane waypoint). It stands in the
// markers' tree (BulletWorld) instead of the world's broadphase.
inline bool IsMarker(const ColliderEntry& e) {
    return !e.body && !e.collider->isTrigger() && e.collider->filter().mask == CollisionGroup::None;
}
// A marker's box in its tree, where Bullet has the marker.
btDbvtVolume MarkerVolume(const ColliderEntry& e);

}  // namespace hw::physics
