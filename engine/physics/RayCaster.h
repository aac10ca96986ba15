#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/RaycastHit.h"

namespace hw {
class Rigidbody;
}

namespace hw::physics {

class BodyTable;
struct BulletWorld;
class ColliderTable;
struct ColliderEntry;

// One ray cast: from `origin` along `direction` (any length) for `maxDistance`,
// seeing the colliders whose group is in `sees`.
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    float maxDistance = 0.f;
    CollisionMask sees = CollisionGroup::All;
    bool nearestOnly = true;
    const Rigidbody* ignore = nullptr;  // its colliders are not hit
};

// Ray casts against the colliders in Bullet's broadphase. Candidates come from the
// boxes the ray crosses; each shape is then met exactly. A ray that sees no group of
// the fixed colliders (one for the traffic and the truck alone) meets the bodies only.
class RayCaster {
  public:
    RayCaster(BulletWorld& bullet, const BodyTable& bodies, const ColliderTable& colliders);

    // Whether a ray can be cast at all (a bad one is logged); the caller brings
    // Bullet up to date between this and `cast`.
    static bool Accepts(const Ray& ray);
    // The hits along the ray, nearest first (only the nearest with `nearestOnly`),
    // skipping trigger volumes, colliders that contain the origin and the colliders
    // of `ignore`.
    std::vector<RaycastHit> cast(const Ray& ray) const;

  private:
    BulletWorld& bullet_;
    const BodyTable& bodies_;
    const ColliderTable& colliders_;
    mutable btAlignedObjectArray<const btDbvtNode*> markerStack_;
};

}  // namespace hw::physics
