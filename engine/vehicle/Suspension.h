#pragma once

#include <vector>

#include "engine/vehicle/VehicleWheel.h"

namespace hw {

class PhysicsWorld;
class Rigidbody;
class Transform;

// The springs and dampers a body rests on: one ray per wheel from the top of its
// travel, and a push up at the contact that grows with the compression. Tuned by
// frequency and damping ratio, so that a loaded and an empty body ride alike.
// Pushed in beyond its travel a wheel sits on its bump stop, which gives no further:
// a hard landing cannot sink the top of the travel into the ground, where the ray
// would no longer find it and the body would rest on its belly.
class Suspension {
  public:
    // `sprungMass` is the mass each wheel carries at rest.
    Suspension(float sprungMass, float travel, float frequencyHz, float dampingRatio);

    float travel() const { return travel_; }
    // How far the springs sink under the body's weight at rest.
    static float RestSag(float frequencyHz);

    // Casts the wheel's ray and pushes `body` up at the contact; updates the wheel's
    // contact, compression and load. False when the wheel hangs free.
    bool support(VehicleWheel& wheel, Rigidbody& body, const Transform& owner, PhysicsWorld& world,
                 float dt) const;

  private:
    float travel_;
    float sprungMass_;
    float stiffness_;
    float damper_;
};

// A force that brings `velocity` to rest within a step for `mass`, at most `limit`.
float StoppingForce(float velocity, float mass, float dt, float limit);

// Spins each wheel's visual by how fast the ground passes under it and hangs it at
// its suspension's extension; steered wheels turn by `steerDegrees`.
void PlaceWheelVisuals(std::vector<VehicleWheel>& wheels, const Transform& owner,
                       const Rigidbody* body, float steerDegrees, float travel, float dt);

}  // namespace hw
