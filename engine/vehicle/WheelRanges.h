#pragma once

#include "engine/core/ValueRules.h"

namespace hw {

// What the wheels' tuning of a truck or a trailer may be set to from outside (the
// console): within what the simulation holds up under, so that no value runs the body
// into numbers that are no longer numbers.
struct WheelRanges {
    using Range = rules::Between<float>;
    static constexpr Range SuspensionLength{0.f, 10.f};      // metres
    static constexpr Range SuspensionFrequency{0.1f, 20.f};  // Hz
    static constexpr Range SuspensionDamping{0.f, 10.f};     // shares of critical damping
    static constexpr Range TyreGrip{0.f, 10.f};
    static constexpr Range LateralStiffness{0.f, 1.f};
    static constexpr Range RollInfluence{0.f, 10.f};
    static constexpr Range RollingResistance{0.f, 1.f};
    static constexpr Range BrakeDeceleration{0.f, 100.f};  // m/s^2
};

}  // namespace hw
