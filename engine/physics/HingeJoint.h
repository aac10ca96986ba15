#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace hw {

// Holds its object's rigid body (a trailer) to another rigid body (the truck) at an
// anchor point, leaving the two free to turn against each other about one axis only.
// It acts while both bodies are in the simulation and lets go when either leaves.
// The object's own body may be a child of the connected body's object: it is still
// a body of its own and moves by the simulation, not with its parent.
class HingeJoint : public Component {
  public:
    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    // The point and the axis the bodies turn about, in this object's local space
    // (the fifth wheel of a semi-trailer: a point above its front axle, axis up).
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& anchor);
    const Vec3& axis() const { return axis_; }
    void setAxis(const Vec3& axis);

    // Optional turning limits in degrees, measured from the bodies' poses when the
    // joint took hold (0 = as they were then).
    bool useLimits() const { return useLimits_; }
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    void setLimits(float minDegrees, float maxDegrees);
    void clearLimits();

    // How far the bodies may also tilt against each other about the side axis (this
    // object's x axis, square to the hinge): a semi-trailer's coupling lets it pitch
    // over a crest while it keeps the trailer from rolling off the truck. 0 = a plain
    // hinge; with a tilt the turning limits stay within +-89 degrees.
    float tiltLimit() const { return tiltLimit_; }
    void setTiltLimit(float degrees);

    // Whether the joint holds the two bodies now.
    bool isConnected() const;
    // Degrees turned about the axis since the joint took hold; 0 while not connected.
    float angle() const;

    static const ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void changed();

    Handle<Rigidbody> connected_;
    Vec3 anchor_{0.f};
    Vec3 axis_{0.f, 1.f, 0.f};
    bool useLimits_ = false;
    float minAngle_ = -90.f;
    float maxAngle_ = 90.f;
    float tiltLimit_ = 0.f;
};

}  // namespace hw
