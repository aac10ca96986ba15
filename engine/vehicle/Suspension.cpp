#include "engine/vehicle/Suspension.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hw {
namespace {

constexpr float MinimumGroundFacing = 0.5f;  // cosine of the steepest ground a wheel stands on
// A wheel pushed past its bump stop comes back out at this share of the overshoot per
// second, at most BumpStopReturn m/s: firmly, without a bounce that throws the body up.
constexpr float BumpStopRate = 10.f;
constexpr float BumpStopReturn = 1.f;

float AngularFrequency(float hz) {
    return 2.f * std::numbers::pi_v<float> * std::max(hz, 0.1f);
}

}  // namespace

Suspension::Suspension(float sprungMass, float travel, float frequencyHz, float dampingRatio)
    : travel_(std::max(travel, 0.f)), sprungMass_(std::max(sprungMass, 0.f)) {
    const float omega = AngularFrequency(frequencyHz);
    const float m = sprungMass_;
    stiffness_ = m * omega * omega;
    damper_ = 2.f * std::max(dampingRatio, 0.f) * std::sqrt(stiffness_ * m);
}

float Suspension::RestSag(float frequencyHz) {
    const float omega = AngularFrequency(frequencyHz);
    return 9.81f / (omega * omega);
}

int Suspension::support(std::vector<VehicleWheel>& wheels, Rigidbody& body, const Transform& owner,
                        PhysicsWorld& world, float dt) const {
    const Vec3 up = owner.up();
    std::vector<RaySegment> rays;
    rays.reserve(wheels.size());
    for (const VehicleWheel& w : wheels)
        rays.push_back({owner.transformPoint(w.anchor), -up, travel_ + w.radius});
    // Markers on the road (lane waypoints) are not ground. The pushes at the contacts
    // change no place nor velocity before the step, so each ray meets what it would
    // have met cast after the wheels before it.
    std::vector<std::optional<RaycastHit>> hits;
    world.raycastsIgnoring(body, rays, CollisionGroup::AllButMarkers, hits);
    int grounded = 0;
    for (size_t i = 0; i < wheels.size(); ++i)
        if (supportAt(wheels[i], body, up, std::move(hits[i]), dt)) ++grounded;
    return grounded;
}

bool Suspension::supportAt(VehicleWheel& w, Rigidbody& body, const Vec3& up,
                           std::optional<RaycastHit> hit, float dt) const {
    const float reach = travel_ + w.radius;
    // Ground met edge-on (the body lies on its side) is not under the wheel: a spring
    // cannot push the body along the ground.
    if (hit && glm::dot(hit->normal, up) < MinimumGroundFacing) hit.reset();
    const float before = w.compression;
    const bool wasGrounded = w.grounded;
    w.grounded = hit.has_value();
    if (!hit) {
        w.compression = 0.f;
        w.load = 0.f;
        return false;
    }
    w.compression = std::clamp(reach - hit->distance, 0.f, reach);
    w.contactPoint = hit->point;
    w.contactNormal = hit->normal;
    // On touching down the spring meets the ground at the body's own speed.
    const float compressionSpeed =
        wasGrounded ? (w.compression - before) / dt : -glm::dot(body.pointVelocity(hit->point), up);
    w.load = std::max(0.f, stiffness_ * w.compression + damper_ * compressionSpeed);
    const float overshoot = w.compression - travel_;
    if (overshoot > 0.f) {
        // On the bump stop: the corner's speed towards the ground is taken out within
        // the step, and the overshoot is pushed back out.
        const float closing = -glm::dot(body.pointVelocity(hit->point), up);
        const float back = std::min(overshoot * BumpStopRate, BumpStopReturn);
        w.load += std::max(0.f, sprungMass_ * (closing + back) / dt);
    }
    // The ground pushes back along its normal: along the body's own up, a body that
    // pitches (nose up under the pull of a trailer) would be pushed back along the road.
    body.addForceAtPosition(hit->normal * w.load, hit->point);
    return true;
}

float StoppingForce(float velocity, float mass, float dt, float limit) {
    return -std::copysign(std::min(std::abs(velocity) * mass / dt, limit), velocity);
}

void PlaceWheelVisuals(std::vector<VehicleWheel>& wheels, const Transform& owner,
                       const Rigidbody* body, float steerDegrees, float travel, float dt) {
    const Quat steerTurn = math::AngleAxis(steerDegrees, math::Up);
    for (VehicleWheel& w : wheels) {
        GameObject* visual = w.visual.get();
        if (!visual) continue;
        float rolling = 0.f;
        if (w.grounded && body) {
            Vec3 along = owner.forward();
            if (w.steers) along = math::AngleAxis(steerDegrees, owner.up()) * along;
            rolling = glm::dot(body->pointVelocity(w.contactPoint), along);
        }
        w.spinDegrees = std::fmod(w.spinDegrees + glm::degrees(rolling / w.radius * dt), 360.f);
        const float extension = w.grounded ? std::max(travel - w.compression, -w.radius) : travel;
        Transform& vt = visual->transform();
        vt.setLocalPosition(w.anchor - math::Up * extension);
        const Quat spin = math::AngleAxis(w.spinDegrees, math::Right);
        vt.setLocalRotation(w.steers ? steerTurn * spin : spin);
    }
}

}  // namespace hw
