#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {

class Collider;

struct RaycastHit {
    Handle<Collider> collider;
    Handle<GameObject> gameObject;  // the collider's own object
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;  // metres from the ray's origin
};

}  // namespace hw
