#pragma once

#include <set>
#include <vector>

#include "engine/physics/ColliderPair.h"
#include "engine/physics/PhysicsCallbacks.h"

class btCollisionObject;

namespace hw::physics {

class BodyTable;
struct BulletWorld;
class ColliderTable;
struct ColliderEntry;

// The colliders inside each trigger volume, kept from step to step. A pair needs
// something carried by a rigid body: two static colliders never meet here.
class TriggerPairs {
  public:
    TriggerPairs(BulletWorld& bullet, const BodyTable& bodies, const ColliderTable& colliders);

    // Finds the pairs of now and returns the enters, then the leaves, since the last call.
    std::vector<TriggerEvent> update();
    // Drops the collider's pairs without reporting a leave.
    void forget(const Collider& c);

  private:
    std::set<ColliderPair> findPairs() const;
    void test(const ColliderEntry& volume, const btCollisionObject* o,
              std::set<ColliderPair>& now) const;

    BulletWorld& bullet_;
    const BodyTable& bodies_;
    const ColliderTable& colliders_;
    std::set<ColliderPair> pairs_;
};

}  // namespace hw::physics
