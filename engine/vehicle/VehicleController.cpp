/*
 * Turns a driver's controls into forces on a truck's body, and decides what a collision does to
 * its velocity. Each fixed step samples and limits the controls, finds the load under the wheels,
 * and only then applies engine, brake and side forces, because the tyres' grip depends on that
 * load. The steering angle worked out on the way also poses the wheel visuals. Collisions arrive
 * separately: they are filtered, reduced to one per collider and step with the help of the step
 * counter, answered with a new velocity and then reported.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueRules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/TyreGrip.h"
#include "engine/vehicle/WheelRanges.h"

namespace hw {
namespace {

// Has to run before std::clamp or std::max: NaN compares false with everything, so both would hand
// it through.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// The wheel takes suspensionLength as it stands now, so set that first. The returned reference
// points into the vector and may dangle after the next addWheel.
VehicleWheel& VehicleController::addWheel(GameObject& visual, float radius, bool steers,
                                          bool driven) {
    VehicleWheel w = VehicleWheel::HangingFrom(transform(), visual, radius, suspensionLength);
    w.steers = steers;
    w.driven = driven;
    wheels_.push_back(w);
    return wheels_.back();
}

int VehicleController::groundedWheels() const {
    return VehicleWheel::CountGrounded(wheels_);
}

float VehicleController::speed() const {
    // The cached handle is filled by body(), which is not const, so before the first step this
    // looks the component up without storing it.
    const Rigidbody* b = body_.get();
    if (!b) b = gameObject().getComponent<Rigidbody>();
    return b ? kSpeedometerPerMetrePerSecond * glm::length(b->velocity()) : 0.f;
}

float VehicleController::roadSpeed() const {
    const Rigidbody* b = body_.get();
    if (!b) b = gameObject().getComponent<Rigidbody>();
    if (!b) return 0.f;
    const Vec3 v = b->velocity(), up = transform().up();
    // Takes out the part of the velocity along the truck's own up axis: 10 m/s ahead with 1 m/s of
    // bounce still reads 30.
    return kSpeedometerPerMetrePerSecond * glm::length(v - glm::dot(v, up) * up);
}

float VehicleController::forwardSpeed() const {
    const Rigidbody* b = body_.get();
    if (!b) b = gameObject().getComponent<Rigidbody>();
    return b ? kSpeedometerPerMetrePerSecond * glm::dot(b->velocity(), transform().forward()) : 0.f;
}

Rigidbody* VehicleController::body() {
    // Looked up again as long as the handle is empty, so a Rigidbody added later is picked up; the
    // warning comes only once.
    if (!body_) body_ = Handle<Rigidbody>(gameObject().getComponent<Rigidbody>());
    if (!body_ && !warnedNoBody_) {
        warnedNoBody_ = true;
        Log::Warning("VehicleController on '" + gameObject().name() +
                     "' has no Rigidbody on its object; the truck does not drive");
    }
    return body_.get();
}

DrivingInput VehicleController::readDriver() {
    if (!driver) return DrivingInput{};
    DrivingInput in = driver->controls();
    // An infinite value becomes 0 rather than full lock, since the finite check comes before the
    // clamp.
    in.steer = std::clamp(Finite(in.steer, 0.f), -1.f, 1.f);
    in.throttle = std::clamp(Finite(in.throttle, 0.f), 0.f, 1.f);
    in.brake = std::clamp(Finite(in.brake, 0.f), 0.f, 1.f);
    return in;
}

void VehicleController::FixedUpdate() {
    // Counted before the early return, so that OnCollisionEnter can tell steps apart even when the
    // truck is not driven.
    ++fixedStep_;
    Rigidbody* b = body();
    const float dt = engine().time().fixedDeltaTime;
    // Written as a negation so that a NaN step is refused too; the tyre forces divide by dt. On
    // this return the input and the brake, parked and reversing states keep their last values.
    if (!b || b->isKinematic() || !(dt > 0.f)) return;
    input_ = readDriver();
    drive(*b, dt);
    placeWheelVisuals(dt);
}

void VehicleController::drive(Rigidbody& b, float dt) {
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    const Transform& t = transform();
    const Vec3 up = t.up(), forward = t.forward(), right = t.right();
    const Vec3 com = t.position();
    const float mass = b.mass();
    const Vec3 velocity = b.velocity();
    const float forwardSpeed = glm::dot(velocity, forward);
    const float top = std::max(Finite(topSpeed, 0.f), 0.f) / kSpeedometerPerMetrePerSecond;
    const float reverseTop =
        std::max(Finite(reverseSpeed, 0.f), 0.f) / kSpeedometerPerMetrePerSecond;

    // Steering follows the input at a limited rate and narrows with speed.
    const float steerStep = std::max(steerRate, 0.f) * dt;
    // At a rate of 3 and a step of 0.02 s the wheels move at most 0.06 of full lock, so centre to
    // full takes 17 steps. Clamping the difference keeps them from overshooting.
    steer_ += std::clamp(input_.steer - steer_, -steerStep, steerStep);
    const float speedShare = top > 0.f ? std::clamp(std::abs(forwardSpeed) / top, 0.f, 1.f) : 0.f;
    // With a top speed of 72 (24 m/s), 12 m/s gives a share of 0.5 and a factor of 0.625, so 32
    // degrees narrow to 20.
    steerAngle_ = maxSteerAngle * steer_ * glm::mix(1.f, highSpeedSteerFactor, speedShare);

    // The brake pedal reverses once the truck stands.
    const bool reversing = input_.brake > 0.f && input_.throttle <= 0.f && forwardSpeed < 0.5f;
    // While the pedal drives backwards it must not brake as well, or the two forces would work
    // against each other.
    const float brake = reversing ? 0.f : input_.brake;
    // The governor takes the engine's pull away over the last few per cent below the
    // top speed and holds the truck back above it, whatever the throttle says.
    const float band = std::max(0.5f, 0.03f * top);
    float engineShare = 0.f;
    if (reversing) {
        // With a reverse top of 5 m/s and a band of 0.72, rolling back at 4.64 leaves half the
        // pull, and at 5 none. The lower clamp of 0 means the engine does not push forward beyond
        // that.
        engineShare = -input_.brake * std::clamp((reverseTop + forwardSpeed) / band, 0.f, 1.f);
    } else {
        // For a top of 24 m/s the band is 0.72: at 23.64 half the throttle gets through, at 24.36
        // the engine holds back with half its force.
        float governor = std::clamp((top - forwardSpeed) / band, -1.f, 1.f);
        engineShare = governor >= 0.f ? input_.throttle * governor : governor;
    }
    // Tests the whole velocity, not just the forward part, so a truck sliding sideways does not
    // count as parked.
    const bool parked =
        input_.throttle <= 0.f && input_.brake <= 0.f && glm::length(velocity) < 0.3f;
    // Stored before the return for an airborne truck, so that a trailer reading them gets this
    // step's values.
    brakeApplied_ = brake;
    parked_ = parked;
    reversing_ = reversing;

    // Suspension: one ray per wheel from the top of its travel.
    const float wheelCount = static_cast<float>(std::max<size_t>(wheels_.size(), 1));
    // Each spring is sized for an equal part of the mass: 8000 kg on four wheels makes 2000 kg
    // each.
    const Suspension springs(mass / wheelCount, suspensionLength, suspensionFrequency,
                             suspensionDamping);
    // Must come before the loops below, which read each wheel's contact and load.
    const int grounded = springs.support(wheels_, b, t, world, dt);
    // Also keeps the division by the grounded count below from dividing by zero.
    if (grounded == 0) return;
    // Only driven wheels on the ground count, so when one of two lifts, the other gets all the
    // pull.
    int driven = 0;
    float totalLoad = 0.f;
    for (const VehicleWheel& w : wheels_) {
        if (!w.grounded) continue;
        totalLoad += w.load;
        if (w.driven) ++driven;
    }

    // Tyres: engine, brakes and side grip at each contact, within the friction circle.
    const float engineForce = std::max(Finite(engineTorque, 0.f), 0.f) * std::max(driveRatio, 0.f);
    // Shared out by load further down: at 8000 kg and 6.5 m/s^2 the total is 52000 N, and a wheel
    // carrying 30% of the load gets 15600 N.
    const float brakeForce = brake * std::max(brakeDeceleration, 0.f) * mass;
    const float share = mass / static_cast<float>(grounded);
    const Quat steerTurn = math::AngleAxis(steerAngle_, up);
    const TyreGrip tyres{tyreGrip, lateralStiffness, rollInfluence};
    for (VehicleWheel& w : wheels_) {
        if (!w.grounded) continue;
        const auto f = TyreGrip::At(b, w, w.steers ? steerTurn * forward : forward,
                                    w.steers ? steerTurn * right : right);
        const float loadShare = totalLoad > 0.f ? w.load / totalLoad : 0.f;
        float fAlong = 0.f;
        // Torque over radius gives force: 3150 x 4 = 12600 Nm on 0.5 m wheels is 25200 N, or 12600
        // N at each of two driven wheels.
        if (w.driven && driven > 0) fAlong += engineShare * engineForce / w.radius / driven;
        float stop = brakeForce * loadShare + rollingResistance * w.load;
        // A parked truck may use the tyre's full grip to hold still, in place of brakes and
        // rolling resistance.
        if (parked) stop = tyreGrip * w.load;
        fAlong += StoppingForce(f.vAlong, share, dt, stop);
        // Push scales both directions together: 16000 N along and 16000 N across on a limit of
        // 20000 N become about 14142 N each.
        tyres.push(b, w, f, fAlong, share, dt, com, up);
    }
    const float v = glm::length(velocity);
    // Velocity times its own length grows with the square of speed: 3.5 at 20 m/s gives 1400 N.
    if (v > 0.f) b.addForce(-velocity * v * std::max(airDrag, 0.f));
}

void VehicleController::placeWheelVisuals(float dt) {
    PlaceWheelVisuals(wheels_, transform(), body_.get(), steerAngle_,
                      std::max(suspensionLength, 0.f), dt);
}

void VehicleController::ignoreCrashesWith(Rigidbody& body) {
    // Clearing out dead handles here, and adding a body only once, keeps the list from growing as
    // trailers come and go.
    std::erase_if(noCrashBodies_, [](const Handle<Rigidbody>& b) { return !b; });
    if (!ignoresCrashesWith(&body)) noCrashBodies_.emplace_back(&body);
}

bool VehicleController::ignoresCrashesWith(const Rigidbody* body) const {
    // A handle whose body is gone yields null, so without this check a hit on something without a
    // Rigidbody could match it and be ignored.
    if (!body) return false;
    return std::any_of(noCrashBodies_.begin(), noCrashBodies_.end(),
                       [body](const Handle<Rigidbody>& b) { return b.get() == body; });
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || ignoresCrashesWith(collision.rigidbody.get())) return;
    if (collision.contacts.empty()) return;
    const float v = glm::length(collision.relativeVelocity);
    // The negated form drops a NaN speed too. Weak hits leave before being recorded, so a harder
    // contact with the same collider in this step still counts.
    if (!(v >= minimumCollisionForce)) return;
    if (crashStep_ != fixedStep_) {
        crashStep_ = fixedStep_;
        crashedThisStep_.clear();
    }
    // Serves only as an identity to compare, and is not dereferenced.
    const void* key = collision.collider.get();
    if (std::find(crashedThisStep_.begin(), crashedThisStep_.end(), key) != crashedThisStep_.end())
        return;
    crashedThisStep_.push_back(key);
    // The velocity changes and the crash record is updated before onCrash runs, so the callback
    // sees the result. Without a body the crash is still reported.
    if (Rigidbody* b = body()) respond(*b, collision);
    lastCrashForce_ = v;
    lastCrashWith_ = collision.gameObject;
    ++crashCount_;
    if (onCrash) onCrash(v);
}

void VehicleController::respond(Rigidbody& b, const Collision& collision) {
    const Rigidbody* other = collision.rigidbody.get();
    Vec3 into(0.f);  // from the truck into the other, level
    for (const ContactPoint& p : collision.contacts)
        into -= p.normal;
    // Keeps the blow horizontal. A purely vertical contact leaves almost no direction to
    // normalise, and is handled as a dead stop below.
    into.y = 0.f;
    if (!other || !givesWay || !givesWay(collision) || !(other->mass() > 0.f) ||
        glm::length(into) < 1e-4f) {
        b.setVelocity(Vec3(0.f));
        return;
    }
    into = glm::normalize(into);
    // A perfectly inelastic blow along the contact: the closing speed is shared by the
    // masses, and the truck loses the other's share of it. The physics step has already
    // held the truck at the other, which it cannot move; the truck goes on from the
    // velocity it had coming in.
    const Vec3 before = other->velocity() + collision.relativeVelocity;
    const float closing = glm::dot(collision.relativeVelocity, into);
    const float share = other->mass() / (b.mass() + other->mass());
    // An 8000 kg truck closing at 10 m/s on a standing 2000 kg car loses a share of 0.2, so 2 m/s,
    // and goes on at 8. Motion across the contact stays, and bodies already separating change
    // nothing.
    b.setVelocity(before - share * std::max(closing, 0.f) * into);
}

// The tuning takes values within what the simulation holds up under, so that the console
// cannot drive the truck into numbers that are no longer numbers.
const ExposedType& VehicleController::Exposed() {
    using V = VehicleController;
    using B = rules::Between<float>;
    // Built once, on the first call. The limits bind values set through the exposure; game code
    // writes the public fields directly, which is why drive() bounds several of them itself.
    static const auto type =
        Exposure<V>("VehicleController")
            .field("topSpeed", &V::topSpeed, B{0.f, 300.f})
            .field("engineTorque", &V::engineTorque, B{0.f, 1e6f})
            .field("minimumCollisionForce", &V::minimumCollisionForce, B{0.f, 1000.f})
            .property("speed", [](const V& c) { return c.speed(); })
            .property("roadSpeed", [](const V& c) { return c.roadSpeed(); })
            .property("forwardSpeed", [](const V& c) { return c.forwardSpeed(); })
            .property("reversing", [](const V& c) { return c.reversing(); })
            .property("steer", [](const V& c) { return c.input().steer; })
            .property("throttle", [](const V& c) { return c.input().throttle; })
            .property("brake", [](const V& c) { return c.input().brake; })
            .property("horn", [](const V& c) { return c.input().horn; })
            .property("steerAngle", [](const V& c) { return c.steerAngle(); })
            .property("groundedWheels", [](const V& c) { return c.groundedWheels(); })
            .property("lastCrashForce", [](const V& c) { return c.lastCrashForce(); })
            .property("crashCount", [](const V& c) { return c.crashCount(); })
            .readOnly("driver", &V::driver)
            .readOnly("followCamera", &V::followCamera)
            .readOnly("noCrashBodies", &V::noCrashBodies_)
            .field("driveRatio", &V::driveRatio, B{0.f, 100.f})
            .field("reverseSpeed", &V::reverseSpeed, B{0.f, 300.f})
            .field("brakeDeceleration", &V::brakeDeceleration, WheelRanges::BrakeDeceleration)
            .field("maxSteerAngle", &V::maxSteerAngle, B{0.f, 90.f})
            .field("highSpeedSteerFactor", &V::highSpeedSteerFactor, B{0.f, 1.f})
            .field("steerRate", &V::steerRate, B{0.f, 100.f})
            .field("suspensionLength", &V::suspensionLength, WheelRanges::SuspensionLength)
            .field("suspensionFrequency", &V::suspensionFrequency, WheelRanges::SuspensionFrequency)
            .field("suspensionDamping", &V::suspensionDamping, WheelRanges::SuspensionDamping)
            .field("tyreGrip", &V::tyreGrip, WheelRanges::TyreGrip)
            .field("lateralStiffness", &V::lateralStiffness, WheelRanges::LateralStiffness)
            .field("rollInfluence", &V::rollInfluence, WheelRanges::RollInfluence)
            .field("rollingResistance", &V::rollingResistance, WheelRanges::RollingResistance)
            .field("airDrag", &V::airDrag, B{0.f, 1000.f});
    return type;
}

}  // namespace hw
