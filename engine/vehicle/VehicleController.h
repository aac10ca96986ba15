#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/vehicle/DrivingInput.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleDriver.h"
#include "engine/vehicle/VehicleWheel.h"

namespace hw {

class Rigidbody;

// Drives a truck: sits on the truck's root next to its Rigidbody (whose origin
// is the centre of mass) and colliders. Each physics step it casts one ray per
// wheel for the suspension and pushes the body with spring, tyre, engine and
// brake forces at the wheel contacts, so load moves to the front when braking
// and to the outside in curves. What to do comes from the driver in its seat,
// one DrivingInput a step; the controller knows no device and no widget.
//
// Speeds the game sees (topSpeed, speed()) are speedometer units: 3 x m/s.
class VehicleController : public Behaviour {
  public:
    static constexpr float kSpeedometerPerMetrePerSecond = 3.f;

    // Set by the game -----------------------------------------------------
    float topSpeed = 72.f;              // speedometer units
    float engineTorque = 3150.f;        // newton metres at the engine
    float minimumCollisionForce = 3.f;  // m/s of impact below which a hit is not reported
    // Called with the impact speed (m/s) of every reported collision.
    std::function<void(float)> onCrash;
    // Contacts with `body` are no crash: the game names the bodies it couples to the
    // truck (its trailers). A body that is gone drops out by itself.
    void ignoreCrashesWith(Rigidbody& body);
    bool ignoresCrashesWith(const Rigidbody* body) const;
    // Whether what the truck hit gives way (a car on its lane, moved by its own driver):
    // the two then share the blow by their masses instead of the truck stopping dead.
    // The game says which; with none set, everything stops the truck.
    std::function<bool(const Collision&)> givesWay;

    // The driver's seat: who says what to do; empty = nobody, the truck coasts.
    Handle<VehicleDriver> driver;
    // The camera that follows this truck.
    Handle<FollowCamera> followCamera;

    // Handling ---------------------------------------------------------------
    float driveRatio = 4.f;              // wheel torque per engine torque (gears and axle)
    float reverseSpeed = 15.f;           // speedometer units
    float brakeDeceleration = 6.5f;      // m/s^2 at full brake, if the tyres hold
    float maxSteerAngle = 32.f;          // degrees at standstill
    float highSpeedSteerFactor = 0.25f;  // share of maxSteerAngle left at top speed
    float steerRate = 3.f;               // full locks per second the wheels turn
    float suspensionLength = 0.4f;       // metres of travel
    float suspensionFrequency = 1.6f;    // Hz, whatever the mass
    float suspensionDamping = 0.6f;      // share of critical damping
    float tyreGrip = 1.f;                // friction coefficient
    float lateralStiffness = 0.5f;       // share of sideways slip removed per step
    float rollInfluence = 0.35f;         // share of the tyres' roll moment that reaches the body
    float rollingResistance = 0.012f;    // share of the load
    float airDrag = 3.5f;                // newtons per (m/s)^2

    // Adds a wheel drawn by `visual`, a child of the truck placed where the wheel
    // hangs with the suspension fully out.
    VehicleWheel& addWheel(GameObject& visual, float radius, bool steers, bool driven);
    const std::vector<VehicleWheel>& wheels() const { return wheels_; }
    int groundedWheels() const;

    // Speedometer speed: 3 x the body's speed in m/s.
    float speed() const;
    // The same over the ground, in the truck's own plane: what the dashboard shows, so
    // that a truck bobbing on its springs reads no speed.
    float roadSpeed() const;
    // The same along the truck's heading: negative while it rolls backwards.
    float forwardSpeed() const;
    // The last physics step drove backwards: the brake pedal held at a standstill.
    bool reversing() const { return reversing_; }
    // The controls the last physics step drove with, as the driver gave them
    // (out-of-range values clamped, non-numbers read as 0).
    const DrivingInput& input() const { return input_; }
    // Degrees the steered wheels are turned (right positive).
    float steerAngle() const { return steerAngle_; }
    // The brake the last physics step applied (0 while the pedal reverses) and whether
    // the truck stood parked; a towed trailer brakes and holds with it.
    float brakeApplied() const { return brakeApplied_; }
    bool parked() const { return parked_; }
    float lastCrashForce() const { return lastCrashForce_; }
    int crashCount() const { return crashCount_; }
    // What the truck last crashed into (empty once it is gone).
    GameObject* lastCrashWith() const { return lastCrashWith_.get(); }

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static const ExposedType& Exposed();

  private:
    Rigidbody* body();
    // What a crash does to the truck: it stops against what does not give way; a body
    // that does shares the blow, so the truck keeps the momentum the two have together
    // along the contact.
    void respond(Rigidbody& body, const Collision& collision);
    DrivingInput readDriver();
    void drive(Rigidbody& body, float dt);
    void placeWheelVisuals(float dt);

    std::vector<VehicleWheel> wheels_;
    Handle<Rigidbody> body_;
    std::vector<Handle<Rigidbody>> noCrashBodies_;
    bool warnedNoBody_ = false;
    DrivingInput input_;
    float steer_ = 0.f;
    float steerAngle_ = 0.f;
    float brakeApplied_ = 0.f;
    bool parked_ = false;
    bool reversing_ = false;
    float lastCrashForce_ = 0.f;
    int crashCount_ = 0;
    Handle<GameObject> lastCrashWith_;
    // Several colliders of the truck may start touching the same one in a step;
    // that is still one collision.
    long fixedStep_ = 0;
    long crashStep_ = -1;
    std::vector<const void*> crashedThisStep_;
};

}  // namespace hw
