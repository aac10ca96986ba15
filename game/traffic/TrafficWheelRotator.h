#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace haulway {

// Spins a traffic car's wheel about its axle at a fixed rate, whatever the car's speed.
class TrafficWheelRotator : public hw::Behaviour {
  public:
    static constexpr float RotationSpeed = 50.f;

    bool isRightWheel = false;
    float _multiplier = 10.f;
    hw::Vec3 wheelRotation{0.f};  // degrees a frame; x is rewritten each frame

    void SpinWheel(float rotationSpeed);

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override { SpinWheel(RotationSpeed); }

  private:
    // The turn of the last frame: frames of one length turn a wheel alike, so the turn is
    // worked out from the angles only when they change.
    hw::Vec3 lastRotation_{0.f};
    hw::Quat turn_ = hw::math::Identity();
};

}  // namespace haulway
