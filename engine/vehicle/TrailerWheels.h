#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/vehicle/VehicleWheel.h"

namespace hw {

class Rigidbody;
class VehicleController;

// The wheels of a towed body (a trailer, coupled to its truck by a joint): springs,
// side grip and rolling resistance at each, and the truck's brakes. It has no engine;
// the coupling pulls it. Sits next to the trailer's own Rigidbody.
class TrailerWheels : public Behaviour {
  public:
    // The truck that tows: its brake pedal brakes these wheels too, and a trailer
    // coupled while the truck moves rolls off at the truck's speed.
    Handle<VehicleController> tractor;

    float suspensionLength = 0.4f;     // metres of travel
    float suspensionFrequency = 1.6f;  // Hz, whatever the load
    float suspensionDamping = 0.6f;    // share of critical damping
    float tyreGrip = 1.f;
    float lateralStiffness = 0.5f;
    float rollInfluence = 0.35f;
    float rollingResistance = 0.012f;
    float brakeDeceleration = 6.5f;  // m/s^2 at full brake, if the tyres hold

    // Adds a wheel drawn by `visual`, a child placed where the wheel hangs with the
    // suspension fully out.
    VehicleWheel& addWheel(GameObject& visual, float radius);
    const std::vector<VehicleWheel>& wheels() const { return wheels_; }
    int groundedWheels() const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    static const ExposedType& Exposed();

  private:
    Rigidbody* body();

    std::vector<VehicleWheel> wheels_;
    Handle<Rigidbody> body_;
    // Where the trailer sits behind its truck when coupled straight.
    Vec3 restPosition_{0.f};
    Quat restRotation_ = math::Identity();
};

}  // namespace hw
