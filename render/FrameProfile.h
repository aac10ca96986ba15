#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exposure.h"

namespace hw::render {

// What drawing a frame cost, on average over a run of frames: for each pass of the
// renderer, the time the drawing thread spent in it, the time the GPU spent on it
// (from timer queries; negative where the driver has none), and its draw calls,
// triangles and GL state changes. A plain value, so that a run report can carry it.
struct FrameProfile {
    struct Pass {
        std::string name;
        double cpuMs = 0.0;
        double gpuMs = -1.0;
        double draws = 0.0;
        double triangles = 0.0;
        double stateChanges = 0.0;
    };

    int64_t frames = 0;
    std::vector<Pass> passes;

    const Pass* find(std::string_view name) const;
    // The sums over the passes; the GPU's is negative when no pass has one.
    double cpuMs() const;
    double gpuMs() const;
    double draws() const;

    // {"frames", "cpuMs", "gpuMs", "passes": [{"name", "cpuMs", "gpuMs", "draws",
    // "triangles", "stateChanges"}, ...]}
    hw::Json toJson() const;
    // One line for the whole frame, then one per pass.
    std::string toText() const;
};

}  // namespace hw::render
