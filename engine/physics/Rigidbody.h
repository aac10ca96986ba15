#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace hw {

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, over the next step, whatever the mass
    Impulse,        // newton seconds, at once
    VelocityChange  // metres per second, at once, whatever the mass
};

// Makes its object a body of the simulation. Its colliders are the ones on its
// object and its children (down to the next rigid body). A dynamic body is moved
// by the simulation and writes its pose back to the transform after each step; a
// kinematic body follows its transform and pushes dynamic bodies out of its way.
class Rigidbody : public Component {
  public:
    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Off: the body's colliders take part in no contacts and no trigger volumes;
    // ray casts still see them.
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on);

    // Metres per second; a kinematic body's velocity is measured from its last move.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // Acts on a dynamic body only.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point, turning the body about its centre of mass (the
    // object's origin) as well as pushing it. Dynamic bodies only.
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Newton metres about world axes, over the next step. Dynamic bodies only.
    void addTorque(const Vec3& torque);
    // The velocity of the body's material at a world point (linear plus turning).
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    static const ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void propertiesChanged();

    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    // Kept while the body is not in the simulation.
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    LiveList<Rigidbody>::Slot live_;
};

}  // namespace hw
