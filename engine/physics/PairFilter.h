#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/CollisionFilter.h"

namespace hw::physics {

// Lets Bullet pair two objects only when its own categories allow it (static and
// kinematic objects never meet, triggers meet nothing) and their collision
// filters touch.
// The filter rides on the Bullet object itself (its second and third user
// indices), so that the test, run for every overlapping pair in every step, reads
// nothing but the two objects.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    static void Store(btCollisionObject& o, const CollisionFilter& f);
    static CollisionFilter FilterOf(const btCollisionObject& o);
};

}  // namespace hw::physics
