/*
 * Turns sideways gravity into steering: with the defaults, 0.25 g is 0.2 beyond the dead zone and
 * steers 0.5; non-finite input steers 0.
 */
#include "engine/input/TiltSteering.h"

#include <algorithm>
#include <cmath>

namespace hw {

float TiltSteering::steer(const Vec3& acceleration) const {
    const float x = acceleration.x;
    if (!std::isfinite(x) || !std::isfinite(deadZone) || !std::isfinite(sensitivity)) return 0.f;
    const float beyond = std::abs(x) - std::max(deadZone, 0.f);
    if (beyond <= 0.f) return 0.f;
    return std::copysign(std::clamp(beyond * sensitivity, 0.f, 1.f), x);
}

}  // namespace hw
