#include "engine/vehicle/TyreGrip.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"

namespace hw {
namespace {

// `v` projected onto the plane with normal `n`, normalised; `fallback` when it vanishes.
Vec3 OnPlane(const Vec3& v, const Vec3& n, const Vec3& fallback) {
    Vec3 p = v - n * glm::dot(v, n);
    float len = glm::length(p);
    return len > 1e-5f ? p / len : fallback;
}

}  // namespace

TyreGrip::Frame TyreGrip::At(const Rigidbody& body, const VehicleWheel& w, const Vec3& forward,
                             const Vec3& right) {
    Frame f;
    f.along = OnPlane(forward, w.contactNormal, forward);
    f.side = OnPlane(right, w.contactNormal, right);
    const Vec3 pv = body.pointVelocity(w.contactPoint);
    f.vAlong = glm::dot(pv, f.along);
    f.vSide = glm::dot(pv, f.side);
    return f;
}

void TyreGrip::push(Rigidbody& body, const VehicleWheel& w, const Frame& f, float fAlong,
                    float share, float dt, const Vec3& centreOfMass, const Vec3& up) const {
    float fSide = -f.vSide * share / dt * std::clamp(lateralStiffness, 0.f, 1.f);
    const float most = std::max(grip, 0.f) * w.load;
    const float total = std::hypot(fAlong, fSide);
    if (total > most && total > 0.f) {
        fAlong *= most / total;
        fSide *= most / total;
    }
    // Pull and braking act at the road (the body pitches: load moves forward);
    // side forces act partway up towards the centre of mass, the usual stand-in
    // for a truck's low, wide stance, so it slides before it rolls.
    body.addForceAtPosition(f.along * fAlong, w.contactPoint);
    const Vec3 raised = w.contactPoint + up * glm::dot(centreOfMass - w.contactPoint, up) *
                                             (1.f - std::clamp(rollInfluence, 0.f, 1.f));
    body.addForceAtPosition(f.side * fSide, raised);
}

}  // namespace hw
