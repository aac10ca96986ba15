/*
 * Holds a body's settings and its last given velocities, and passes changes to the engine's
 * PhysicsWorld while the component is active and enabled. Setters store the value before telling
 * the world, so a change made on a disabled body stays in the fields. Forces and torques are not
 * stored: without an active component and a world to take them they are dropped. OnEnable enters
 * the body into the world and the live list, and OnDisable takes it out of both.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueRules.h"
#include "engine/physics/PhysicsRanges.h"
#include "engine/physics/PhysicsWorld.h"

namespace hw {

void Rigidbody::setMass(float mass) {
    // The negated test also turns away NaN, for which mass > 0 is false; infinity passes that test
    // and needs the second one.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on '" + gameObject().name() +
                     "': mass must be a positive number; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    propertiesChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    propertiesChanged();
}

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    propertiesChanged();
}

void Rigidbody::setDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    propertiesChanged();
}

Vec3 Rigidbody::velocity() const {
    // The world's figure wins while it has one for this body. With the component inactive, no
    // world, or an empty answer, the stored field is returned instead.
    if (PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        if (auto v = w->bodyVelocity(*this)) return *v;
    return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    // Stored even when the world takes it too, so that velocity() has a value to fall back on.
    velocity_ = v;
    if (PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        w->setBodyVelocity(*this, v);
}

Vec3 Rigidbody::angularVelocity() const {
    if (PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        if (auto v = w->bodyAngularVelocity(*this)) return *v;
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (PhysicsWorld* world = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        world->setBodyAngularVelocity(*this, w);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        w->addBodyForce(*this, force, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        w->addBodyForceAtPosition(*this, force, worldPoint, mode);
}

void Rigidbody::addTorque(const Vec3& torque) {
    if (PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Find(engine()) : nullptr)
        w->addBodyTorque(*this, torque);
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    // For example, a body turning at (0, 2, 0) with the point 3 m along x from its position adds
    // (0, 0, -6) to the linear velocity.
    return velocity() + glm::cross(angularVelocity(), worldPoint - transform().position());
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(engine()).addBody(*this);
    LiveList<Rigidbody>::Of(engine()).add(*this, live_);
}

void Rigidbody::OnDisable() {
    // Either lookup may give null, and then that removal is skipped. The slot handed back is the
    // one OnEnable passed to the list.
    if (PhysicsWorld* w = PhysicsWorld::Find(engine())) w->removeBody(*this);
    if (auto* list = engine().system<LiveList<Rigidbody>>()) list->remove(live_);
}

void Rigidbody::propertiesChanged() {
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* w = PhysicsWorld::Find(engine())) w->bodyChanged(*this);
}

const ExposedType& Rigidbody::Exposed() {
    // Built on the first call and shared by later ones. Writes go through the public setters, so
    // their own checks still hold; the ranges belong to this table alone, and setMass called
    // directly takes any positive finite mass.
    static const auto table =
        Exposure<Rigidbody>("Rigidbody")
            .property(
                "mass", [](const Rigidbody& b) { return b.mass(); },
                [](Rigidbody& b, float v) { b.setMass(v); },
                rules::Between<float>{PhysicsRanges::LeastMass, PhysicsRanges::MostMass})
            .property(
                "isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
                [](Rigidbody& b, bool v) { b.setKinematic(v); })
            .property(
                "useGravity", [](const Rigidbody& b) { return b.useGravity(); },
                [](Rigidbody& b, bool v) { b.setUseGravity(v); })
            .property(
                "detectCollisions", [](const Rigidbody& b) { return b.detectCollisions(); },
                [](Rigidbody& b, bool v) { b.setDetectCollisions(v); })
            .property(
                "velocity", [](const Rigidbody& b) { return b.velocity(); },
                [](Rigidbody& b, const Vec3& v) { b.setVelocity(v); },
                rules::LengthAtMost{PhysicsRanges::MostSpeed})
            .property(
                "angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
                [](Rigidbody& b, const Vec3& v) { b.setAngularVelocity(v); },
                rules::LengthAtMost{PhysicsRanges::MostTurnRate});
    return table;
}

}  // namespace hw
