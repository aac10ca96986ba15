#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};        // points from the other collider towards the receiving one
    float separation = 0.f;  // negative while the shapes overlap
};

// What a behaviour learns when one of its object's colliders starts touching another.
struct Collision {
    Handle<Collider> collider;      // the other collider
    Handle<GameObject> gameObject;  // its object (read its tag here)
    Handle<Rigidbody> rigidbody;    // its rigid body, if it has one
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0.f};  // receiving body's velocity minus the other's
};

}  // namespace hw
