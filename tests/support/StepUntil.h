#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"

namespace haulway::testing {

// Steps frames of 1/60 s until `done` holds or `seconds` of real time have
// passed (requests to a local server complete in real time, beside the frames).
// False when it timed out.
inline bool StepUntil(hw::Engine& engine, const std::function<bool()>& done,
                      double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace haulway::testing
