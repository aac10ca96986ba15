#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/CollisionFilter.h"

namespace hw::physics {

// Lets Bullet pair two objects only when its own categories allow it (static and
// kinematic objects never meet, triggers meet nothing) and their collision
// filters touch.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    // The filter of the collider or body a Bullet object stands for.
    static CollisionFilter FilterOf(const btBroadphaseProxy& proxy);
};

}  // namespace hw::physics
