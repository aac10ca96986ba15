#pragma once

#include "engine/core/Math.h"

namespace hw {

// Steering from the device's tilt: turning the phone like a wheel moves gravity
// along the screen's x axis. Small tilts inside the dead zone read as straight,
// so a hand that is not quite level does not drift the truck.
struct TiltSteering {
    float deadZone = 0.05f;    // in g along the screen's x axis
    float sensitivity = 2.5f;  // steer per g beyond the dead zone

    // -1 full left .. 1 full right, from acceleration in g (x right, y up the screen).
    float steer(const Vec3& acceleration) const;
};

}  // namespace hw
