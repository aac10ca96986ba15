#pragma once

#include "engine/core/Math.h"
#include "engine/vehicle/VehicleWheel.h"

namespace hw {

class Rigidbody;

// What a wheel's tyre does at its contact: a force along the ground (pull, brakes,
// rolling resistance) and one across it that takes out the sideways slip, the two
// together within the grip of the wheel's load.
struct TyreGrip {
    float grip = 1.f;               // friction coefficient
    float lateralStiffness = 0.5f;  // share of sideways slip removed per step
    float rollInfluence = 0.35f;    // share of the tyres' roll moment that reaches the body

    // The wheel's rolling and side directions laid on its contact plane, and how fast
    // the ground passes along each.
    struct Frame {
        Vec3 along{0.f}, side{0.f};
        float vAlong = 0.f, vSide = 0.f;
    };
    static Frame At(const Rigidbody& body, const VehicleWheel& w, const Vec3& forward,
                    const Vec3& right);

    // Pushes `body` at the wheel with `fAlong` and the side force that stops the slip
    // of `share` of the body's mass within a step.
    void push(Rigidbody& body, const VehicleWheel& w, const Frame& f, float fAlong, float share,
              float dt, const Vec3& centreOfMass, const Vec3& up) const;
};

}  // namespace hw
