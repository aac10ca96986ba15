#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace hw {
class Rigidbody;
}

namespace hw::physics {

class BodyTable;
struct BulletWorld;
struct ColliderEntry;

// Ray casts against the colliders in Bullet's broadphase. Candidates come from the
// boxes the ray crosses; each shape is then met exactly.
class RayCaster {
  public:
    RayCaster(BulletWorld& bullet, const BodyTable& bodies);

    // Whether a ray can be cast at all (a bad one is logged); the caller brings
    // Bullet up to date between this and `cast`.
    static bool Accepts(const Vec3& origin, const Vec3& direction, float maxDistance);
    // The hits along the ray, nearest first (only the nearest with `nearestOnly`),
    // skipping trigger volumes, colliders that contain the origin and the colliders
    // of `ignore`.
    std::vector<RaycastHit> cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 bool nearestOnly, const Rigidbody* ignore) const;

  private:
    BulletWorld& bullet_;
    const BodyTable& bodies_;
};

}  // namespace hw::physics
