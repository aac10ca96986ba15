/*
 * Carries a towed body on its own wheels. In each physics step the suspension goes first, because
 * it fills in the contacts and loads by which the braking is then shared out among the grounded
 * wheels; the visuals are posed last. Braking and parking follow the tractor, and without one the
 * trailer has no brake and counts as parked once nearly still. Enabling restores the pose recorded
 * on waking and takes over the truck's motion.
 */
#include "engine/vehicle/TrailerWheels.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/TyreGrip.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelRanges.h"

namespace hw {

// The wheel is made with the suspensionLength of this moment, so set that first. The returned
// reference is good only until the next wheel is added, which may move the list's storage.
VehicleWheel& TrailerWheels::addWheel(GameObject& visual, float radius) {
    wheels_.push_back(VehicleWheel::HangingFrom(transform(), visual, radius, suspensionLength));
    return wheels_.back();
}

int TrailerWheels::groundedWheels() const {
    return VehicleWheel::CountGrounded(wheels_);
}

Rigidbody* TrailerWheels::body() {
    if (!body_) body_ = Handle<Rigidbody>(gameObject().getComponent<Rigidbody>());
    return body_.get();
}

// Whatever local pose the trailer has now is the one each enabling returns to, so it must already
// stand straight behind its truck.
void TrailerWheels::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void TrailerWheels::OnEnable() {
    // A trailer coupled again starts straight behind its truck, not where it last swung.
    transform().setLocalPosition(restPosition_);
    transform().setLocalRotation(restRotation_);
    Rigidbody* b = body();
    const VehicleController* truck = tractor.get();
    const Rigidbody* truckBody = truck ? truck->gameObject().getComponent<Rigidbody>() : nullptr;
    if (b && truckBody) {
        // The velocity at the trailer's own position includes the truck's turning, so both start
        // out moving as one rigid piece. The pose has to be restored before this, since the
        // position is read here.
        b->setVelocity(truckBody->pointVelocity(transform().position()));
        b->setAngularVelocity(truckBody->angularVelocity());
    }
}

void TrailerWheels::FixedUpdate() {
    Rigidbody* b = body();
    const float dt = engine().time().fixedDeltaTime;
    // An empty wheel list must stop here, as the mass is divided by the wheel count below.
    if (!b || b->isKinematic() || !(dt > 0.f) || wheels_.empty()) return;
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    const Transform& t = transform();
    const float mass = b->mass();
    // Made anew each step, so changed tuning values take effect on the next one.
    const Suspension springs(mass / static_cast<float>(wheels_.size()), suspensionLength,
                             suspensionFrequency, suspensionDamping);
    const int grounded = springs.support(wheels_, *b, t, world, dt);
    if (grounded > 0) {
        float totalLoad = 0.f;
        for (const VehicleWheel& w : wheels_)
            if (w.grounded) totalLoad += w.load;
        const VehicleController* truck = tractor.get();
        const float brake = truck ? truck->brakeApplied() : 0.f;
        const bool parked = truck ? truck->parked() : glm::length(b->velocity()) < 0.3f;
        const float brakeForce = brake * std::max(brakeDeceleration, 0.f) * mass;
        // Split evenly over the wheels that touch: 6000 kg on three grounded wheels is 2000 kg
        // each, so together they stop the whole mass and no more.
        const float share = mass / static_cast<float>(grounded);
        const TyreGrip tyres{tyreGrip, lateralStiffness, rollInfluence};
        for (VehicleWheel& w : wheels_) {
            if (!w.grounded) continue;
            const auto f = TyreGrip::At(*b, w, t.forward(), t.right());
            // A grounded wheel can have zero load when its damper cancels the spring, so the total
            // may be zero as well.
            const float loadShare = totalLoad > 0.f ? w.load / totalLoad : 0.f;
            // This is a limit, not the force itself. With brake 0.5, deceleration 6 and 8000 kg
            // the brake force is 24000 N, and a wheel bearing a quarter of the load may use 6000 N
            // of it plus its rolling resistance.
            float stop = brakeForce * loadShare + rollingResistance * w.load;
            if (parked) stop = tyreGrip * w.load;
            tyres.push(*b, w, f, StoppingForce(f.vAlong, share, dt, stop), share, dt, t.position(),
                       t.up());
        }
    }
    // Runs with no wheel on the ground too, so that hanging wheels drop to full travel. The length
    // is clamped just as Suspension clamps its travel.
    PlaceWheelVisuals(wheels_, t, b, 0.f, std::max(suspensionLength, 0.f), dt);
}

// The same ranges as the truck's own wheels.
const ExposedType& TrailerWheels::Exposed() {
    using T = TrailerWheels;
    static const auto type =
        Exposure<T>("TrailerWheels")
            .readOnly("tractor", &T::tractor)
            .property("groundedWheels", [](const T& t) { return t.groundedWheels(); })
            .field("suspensionLength", &T::suspensionLength, WheelRanges::SuspensionLength)
            .field("suspensionFrequency", &T::suspensionFrequency, WheelRanges::SuspensionFrequency)
            .field("suspensionDamping", &T::suspensionDamping, WheelRanges::SuspensionDamping)
            .field("tyreGrip", &T::tyreGrip, WheelRanges::TyreGrip)
            .field("lateralStiffness", &T::lateralStiffness, WheelRanges::LateralStiffness)
            .field("rollInfluence", &T::rollInfluence, WheelRanges::RollInfluence)
            .field("rollingResistance", &T::rollingResistance, WheelRanges::RollingResistance)
            .field("brakeDeceleration", &T::brakeDeceleration, WheelRanges::BrakeDeceleration);
    return type;
}

}  // namespace hw
