#pragma once

#include <optional>
#include <vector>

#include "engine/physics/RaycastHit.h"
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

    // Casts the rays of the wheels (one walk of the world for them all) and pushes `body`
    // up at each contact; updates each wheel's contact, compression and load (a wheel
    // that hangs free is not `grounded`). Returns how many stand on the ground.
    int support(std::vector<VehicleWheel>& wheels, Rigidbody& body, const Transform& owner,
                PhysicsWorld& world, float dt) const;

  private:
    // The same for one wheel, at `hit` on its ray (none: it hangs free).
    bool supportAt(VehicleWheel& wheel, Rigidbody& body, const Vec3& up,
                   std::optional<RaycastHit> hit, float dt) const;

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
