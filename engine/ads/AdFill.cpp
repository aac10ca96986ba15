/*
 * Converts a fill setting to and from JSON and works out the moment at which a request made under
 * it is filled.
 */
#include "engine/ads/AdFill.h"

#include <cmath>

namespace hw::ads {

std::optional<AdFill> AdFill::FromJson(const Json& json) {
    if (json.is_string()) {
        if (json == "always") return Always();
        if (json == "never") return Never();
        return std::nullopt;
    }
    if (json.is_number()) {
        const double s = json.get<double>();
        // Negative, infinite and NaN delays are refused; 0 passes and stays a delay, so it writes
        // back as 0 and not as "always".
        if (std::isfinite(s) && s >= 0.0) return After(s);
    }
    return std::nullopt;
}

Json AdFill::toJson() const {
    switch (mode) {
        case Mode::Always:
            return "always";
        case Mode::Never:
            return "never";
        case Mode::AfterDelay:
            return delaySeconds;
    }
    return nullptr;
}

std::optional<double> AdFill::filledAt(double now) const {
    switch (mode) {
        case Mode::Always:
            return now;
        case Mode::Never:
            return std::nullopt;
        case Mode::AfterDelay:
            // With a delay of 2.5, a request made at 10 is filled at 12.5.
            return now + delaySeconds;
    }
    return std::nullopt;
}

}  // namespace hw::ads
