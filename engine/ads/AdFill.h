#pragma once

#include <optional>

#include "engine/core/Exposure.h"

namespace hw::ads {

// How a stand-in ad network fills its requests: always (at once), never, or
// after a delay of real time.
struct AdFill {
    enum class Mode { Always, Never, AfterDelay };
    Mode mode = Mode::Always;
    double delaySeconds = 0.0;

    static AdFill Always() { return {}; }
    static AdFill Never() { return {Mode::Never, 0.0}; }
    static AdFill After(double seconds) { return {Mode::AfterDelay, seconds}; }

    // "always", "never", or a number of seconds (0 or more); nothing else.
    static std::optional<AdFill> FromJson(const Json& json);
    Json toJson() const;
    // When a request made at `now` is filled; empty when it never is.
    std::optional<double> filledAt(double now) const;
};

}  // namespace hw::ads
