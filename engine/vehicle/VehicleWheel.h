#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {

// One wheel of a vehicle: where its suspension hangs on the body, its size and
// role, and what the last physics step found under it.
struct VehicleWheel {
    Handle<GameObject> visual;  // the child object drawn as the wheel; turned and steered
    Vec3 anchor{0.f};           // top of the suspension, in the body's space
    float radius = 0.5f;
    bool steers = false;
    bool driven = false;

    // Filled each physics step.
    bool grounded = false;
    float compression = 0.f;  // metres the spring is pushed in
    float load = 0.f;         // newtons the ground carries at this wheel
    float spinDegrees = 0.f;
    Vec3 contactPoint{0.f};
    Vec3 contactNormal{0.f, 1.f, 0.f};

    // A wheel drawn by `visual` (a child of `owner` placed where the wheel hangs with
    // the suspension fully out), its spring `travel` metres long.
    static VehicleWheel HangingFrom(const Transform& owner, GameObject& visual, float radius,
                                    float travel);
    static int CountGrounded(const std::vector<VehicleWheel>& wheels);
};

}  // namespace hw
