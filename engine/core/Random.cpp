#include "engine/core/Random.h"

namespace hw {

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(generator_);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw from 2^24 + 1 evenly spaced steps so that both ends can come up.
    constexpr uint32_t steps = 1u << 24;
    std::uniform_int_distribution<uint32_t> d(0, steps);
    float t = static_cast<float>(d(generator_)) / static_cast<float>(steps);
    return min + (max - min) * t;
}

}  // namespace hw
