#pragma once

#include <cstdint>

namespace hw {

// The engine clock. Scaled values stop when the time scale is 0; unscaled ones never do.
struct Time {
    double time = 0.0;          // scaled seconds since the engine started
    double unscaledTime = 0.0;  // real seconds since the engine started
    float deltaTime = 0.f;      // scaled length of this frame
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float maximumDeltaTime = 1.f / 3.f;  // long frames are clamped to this
    float fixedDeltaTime = 1.f / 60.f;
    int64_t frameCount = 0;

    // Advances the clock by one frame of `realSeconds`: the frame time is the real
    // time times the scale, then clamped, so a slowed clock still gets its share of a
    // long frame. Negative or NaN lengths and scales count as 0.
    void advance(double realSeconds) {
        double real = realSeconds > 0.0 ? realSeconds : 0.0;
        double scale = timeScale > 0.f ? timeScale : 0.0;
        double scaled = scale > 0.0 ? real * scale : 0.0;
        if (real > maximumDeltaTime) real = maximumDeltaTime;
        if (scaled > maximumDeltaTime) scaled = maximumDeltaTime;
        unscaledDeltaTime = static_cast<float>(real);
        deltaTime = static_cast<float>(scaled);
        // Sums are kept in double so that whole seconds come out whole.
        unscaledTime += real;
        time += scaled;
        ++frameCount;
    }
};

}  // namespace hw
