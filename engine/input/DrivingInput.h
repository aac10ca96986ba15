#pragma once

namespace hw {

// The three driving inputs a vehicle reads each frame.
struct DrivingInput {
    float steer = 0.f;     // -1 full left .. 1 full right
    float throttle = 0.f;  // 0..1
    float brake = 0.f;     // 0..1
};

}  // namespace hw
