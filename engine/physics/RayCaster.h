#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/RaySegment.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace hw {
class GameObject;
class Rigidbody;
}  // namespace hw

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
    const GameObject* past = nullptr;   // nor those of this object and its children
};

// Ray casts against the colliders in Bullet's broadphase. Candidates come from the
// boxes the ray crosses, walked as Bullet walks its trees; each shape is then met
// exactly. A ray that sees no group of the fixed colliders (one for the traffic and
// the truck alone) meets the bodies only.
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
    // The nearest of them (the first `cast` gives), without a list.
    std::optional<RaycastHit> castFirst(const Ray& ray) const;
    // The nearest hit of each of `rays` (all accepted), the same as `cast` finds for
    // each: the boxes they cross come from one walk of the broadphase over a box around
    // them all, which suits rays that lie close together (a vehicle's wheels).
    void castNearest(std::span<const Ray> rays, std::vector<std::optional<RaycastHit>>& hits) const;

  private:
    struct Walk;
    struct Found {
        float distance;
        Vec3 normal;
        ColliderEntry* entry;
    };

    // The objects whose boxes `walk` crosses, in the order Bullet's walk meets them.
    void crossed(const Walk& walk, const Ray& ray) const;
    // The leaves of the broadphase's trees whose boxes meet `box`, in that same order.
    void meeting(const btDbvtVolume& box) const;
    // The colliders of the candidates the ray meets, nearest first.
    void meet(const Ray& ray, const Walk& walk) const;
    static RaycastHit HitOf(const Found& found, const Walk& walk);

    BulletWorld& bullet_;
    const BodyTable& bodies_;
    const ColliderTable& colliders_;
    // Kept from ray to ray, so that a cast allocates nothing of its own.
    mutable std::vector<const btDbvtNode*> stack_;
    mutable std::vector<const btDbvtNode*> leaves_;
    mutable std::vector<const btCollisionObject*> candidates_;
    mutable std::vector<Found> found_;
};

}  // namespace hw::physics
