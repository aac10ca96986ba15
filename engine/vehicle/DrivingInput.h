#pragma once

namespace hw {

// What a vehicle is told to do for one physics step: the one value its driver
// writes and the vehicle reads, whoever drives (a person, the console, an autopilot).
struct DrivingInput {
    float steer = 0.f;     // -1 full left .. 1 full right
    float throttle = 0.f;  // 0..1
    float brake = 0.f;     // 0..1
    bool horn = false;     // held
};

}  // namespace hw
