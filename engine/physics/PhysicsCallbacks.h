#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace hw::physics {

// A collider entering or leaving a trigger volume (either side may be the volume).
struct TriggerEvent {
    Handle<Collider> a, b;
    bool enter = false;
};

// A contact that started this step, as one of its two colliders sees it.
struct CollisionEvent {
    Handle<Collider> self;
    Collision collision;
};

// Calls OnTriggerEnter / OnTriggerExit / OnCollisionEnter on the behaviours of a
// collider's object and of its body's object. Calls may disable or destroy
// anything; handles tell what is still there.
class PhysicsCallbacks {
  public:
    static void Deliver(const std::vector<TriggerEvent>& triggers,
                        const std::vector<CollisionEvent>& collisions);
};

}  // namespace hw::physics
