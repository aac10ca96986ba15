#pragma once

#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderPair.h"
#include "engine/physics/PhysicsCallbacks.h"

namespace hw::physics {

class BodyTable;
struct BulletWorld;
class ColliderTable;

// The starts of contacts between solid colliders, read from Bullet's contact
// manifolds after each step: a pair that touches now and did not last step.
class ContactReports {
  public:
    ContactReports(BulletWorld& bullet, const BodyTable& bodies, const ColliderTable& colliders);

    // Notes the bodies' velocities coming into the step: the solver has already
    // stopped a body that hit something by the time contacts are read.
    void beforeStep();
    // The contacts that started in the step, two events each (one per side).
    std::vector<CollisionEvent> update();
    // Drops the collider's contacts without a report.
    void forget(const Collider& c);

  private:
    Vec3 impactVelocityOf(const Collider& c) const;

    BulletWorld& bullet_;
    const BodyTable& bodies_;
    const ColliderTable& colliders_;
    std::set<ColliderPair> pairs_;
};

}  // namespace hw::physics
