/*
 * Keeps a hinge's settings and hands the joint to the physics world, which does the holding. A
 * setter that accepts its value stores it and calls changed(), which takes an enabled joint out of
 * the world and puts it back so that the new settings count. A refused value is logged and leaves
 * both the settings and the held joint as they were. The state queries ask the world and fall back
 * to false or 0 while the joint is disabled.
 */
#include "engine/physics/HingeJoint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueRules.h"
#include "engine/physics/PhysicsRanges.h"
#include "engine/physics/PhysicsWorld.h"

namespace hw {

void HingeJoint::setConnectedBody(Rigidbody* body) {
    connected_ = body;
    changed();
}

void HingeJoint::setAnchor(const Vec3& anchor) {
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(anchor.z)) {
        Log::Warning("HingeJoint on '" + gameObject().name() + "': anchor must be finite");
        return;
    }
    anchor_ = anchor;
    changed();
}

void HingeJoint::setAxis(const Vec3& axis) {
    float length = glm::length(axis);
    // An infinite or NaN component makes the length non-finite too, so one test covers all three.
    // The lower bound keeps the division away from near-zero lengths; (0, 2, 0) is stored as (0,
    // 1, 0).
    if (!std::isfinite(length) || length < 1e-6f) {
        Log::Warning("HingeJoint on '" + gameObject().name() +
                     "': axis must be a finite, non-zero direction");
        return;
    }
    axis_ = axis / length;
    changed();
}

void HingeJoint::setLimits(float minDegrees, float maxDegrees) {
    // NaN compares false with everything, so the range tests alone would let it through. Equal
    // limits are accepted.
    if (!std::isfinite(minDegrees) || !std::isfinite(maxDegrees) || minDegrees > maxDegrees ||
        minDegrees < -180.f || maxDegrees > 180.f) {
        Log::Warning("HingeJoint on '" + gameObject().name() +
                     "': limits must be finite, in [-180, 180] and min <= max");
        return;
    }
    useLimits_ = true;
    minAngle_ = minDegrees;
    maxAngle_ = maxDegrees;
    changed();
}

void HingeJoint::setTiltLimit(float degrees) {
    if (!std::isfinite(degrees) || degrees < 0.f || degrees >= 90.f) {
        Log::Warning("HingeJoint on '" + gameObject().name() +
                     "': the tilt limit must be from 0 up to below 90 degrees");
        return;
    }
    tiltLimit_ = degrees;
    changed();
}

void HingeJoint::clearLimits() {
    // The angles stay stored, so switching useLimits back on restores them.
    useLimits_ = false;
    changed();
}

bool HingeJoint::isConnected() const {
    PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr;
    return w && w->jointConnected(*this);
}

float HingeJoint::angle() const {
    PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr;
    return w ? w->jointAngle(*this) : 0.f;
}

void HingeJoint::OnEnable() {
    PhysicsWorld::Of(engine()).addJoint(*this);
}

void HingeJoint::OnDisable() {
    // Find rather than Of: leaving must not create a world, and the engine's world may already be
    // gone.
    if (PhysicsWorld* w = PhysicsWorld::Find(engine())) w->removeJoint(*this);
}

void HingeJoint::changed() {
    // A disabled joint is not in the world; OnEnable hands it over with whatever settings it has
    // by then.
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* w = PhysicsWorld::Find(engine())) {
        // The joint takes hold anew, so the limits and angle() then count from the poses of that
        // moment.
        w->removeJoint(*this);
        w->addJoint(*this);
    }
}

const ExposedType& HingeJoint::Exposed() {
    // Built once, on the first call. A bound that passes the other pushes it along: with limits of
    // -90 and 90, setting minAngle to 100 gives 100 and 100. Both bounds go through setLimits,
    // which also switches the limits on.
    static const auto table =
        Exposure<HingeJoint>("HingeJoint")
            .property(
                "anchor", [](const HingeJoint& j) { return j.anchor(); },
                [](HingeJoint& j, const Vec3& v) { j.setAnchor(v); },
                rules::ComponentsBetween{-PhysicsRanges::MostDistance, PhysicsRanges::MostDistance})
            .property(
                "axis", [](const HingeJoint& j) { return j.axis(); },
                [](HingeJoint& j, const Vec3& v) { j.setAxis(v); }, rules::Direction{},
                rules::ComponentsBetween{-PhysicsRanges::MostDistance, PhysicsRanges::MostDistance})
            .property(
                "useLimits", [](const HingeJoint& j) { return j.useLimits(); },
                [](HingeJoint& j, bool on) {
                    if (on) {
                        j.setLimits(j.minAngle(), j.maxAngle());
                    } else {
                        j.clearLimits();
                    }
                })
            .property(
                "minAngle", [](const HingeJoint& j) { return j.minAngle(); },
                [](HingeJoint& j, float v) { j.setLimits(v, std::max(v, j.maxAngle())); },
                rules::Between<float>{-PhysicsRanges::MostAngle, PhysicsRanges::MostAngle})
            .property(
                "maxAngle", [](const HingeJoint& j) { return j.maxAngle(); },
                [](HingeJoint& j, float v) { j.setLimits(std::min(v, j.minAngle()), v); },
                rules::Between<float>{-PhysicsRanges::MostAngle, PhysicsRanges::MostAngle})
            .property(
                "tiltLimit", [](const HingeJoint& j) { return j.tiltLimit(); },
                [](HingeJoint& j, float v) { j.setTiltLimit(v); },
                rules::Between<float>{0.f, PhysicsRanges::MostAngle})
            .property(
                "enabled", [](const HingeJoint& j) { return j.enabled(); },
                [](HingeJoint& j, bool v) { j.setEnabled(v); });
    return table;
}

}  // namespace hw
