#pragma once

#include <cstdint>
#include <random>

namespace hw {

// The engine's one random generator, seedable for repeatable runs.
class Random {
  public:
    explicit Random(uint32_t seed = std::random_device{}()) : generator_(seed) {}

    void seed(uint32_t seed) { generator_.seed(seed); }

    // An integer in [min, max); min when the range is empty.
    int range(int min, int max);
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // A float in [0, 1].
    float value() { return range(0.f, 1.f); }

  private:
    std::mt19937 generator_;
};

}  // namespace hw
