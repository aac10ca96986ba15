#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderEntry.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Rigidbody.h"

namespace hw {
class HingeJoint;
}

namespace hw::physics {

// What the physics layer keeps on one rigid body in the simulation.
struct BodyEntry {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // stands in while there are no children
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderEntry*> children;  // by compound child index
    std::vector<ColliderEntry*> carried;   // triggers that move with the body
    uint64_t synced = 0;
    Vec3 velocityBeforeStep{0.f};
    std::vector<HingeJoint*> joints;  // joints that hold this body
    // The union of the solid children's filters: what the body touches in contacts.
    CollisionFilter filter{CollisionGroup::None, CollisionGroup::None};
};

// The collider a Bullet object (and, for a body, its compound child) stands for.
inline ColliderEntry* ColliderAt(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject)
        return static_cast<ColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyEntry*>(o->getUserPointer());
    if (b->children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
    return b->children[childIndex];
}

// A body whose collisions are switched off takes part in no contacts and no volumes.
inline bool Blocked(const BodyEntry* b) {
    return b && !b->body->detectCollisions();
}

}  // namespace hw::physics
