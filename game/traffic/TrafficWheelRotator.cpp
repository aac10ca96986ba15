/*
 * Turns a wheel a little further each frame by multiplying one small turn onto its local rotation,
 * so the angle builds up in the transform while wheelRotation holds a single frame's step.
 */
#include "game/traffic/TrafficWheelRotator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace haulway {

void TrafficWheelRotator::SpinWheel(float rotationSpeed) {
    // At a speed of 50 and a multiplier of 10 the wheel turns 500 degrees a second, which is 10
    // degrees in a frame of 0.02 s.
    const float degrees = engine().time().deltaTime * rotationSpeed * _multiplier;
    wheelRotation.x = isRightWheel ? -degrees : degrees;
    if (wheelRotation != lastRotation_) {
        lastRotation_ = wheelRotation;
        turn_ = hw::math::Euler(wheelRotation);
    }
    hw::Transform& t = transform();
    // The turn stands on the right of the product, so it is about the wheel's own axes, however
    // the wheel is already turned.
    t.setLocalRotation(t.localRotation() * turn_);
}

const hw::ExposedType& TrafficWheelRotator::Exposed() {
    using W = TrafficWheelRotator;
    static const auto table = hw::Exposure<W>("TrafficWheelRotator")
                                  .field("isRightWheel", &W::isRightWheel)
                                  .field("_multiplier", &W::_multiplier)
                                  .field("wheelRotation", &W::wheelRotation)
                                  .operation("SpinWheel", &W::SpinWheel);
    return table;
}

}  // namespace haulway
