#pragma once

#include "engine/core/Math.h"

namespace hw {

// A ray of a given length: from `origin` along `direction` (any length, not zero) for
// `maxDistance` metres.
struct RaySegment {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    float maxDistance = 0.f;
};

}  // namespace hw
