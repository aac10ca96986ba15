/*
 * Keeps distinct held names and rewrites the time scale after each change: stop("a") twice,
 * stop("b") and release("a") leave "b" held, so the scale stays 0.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace hw {

void Clock::stop(std::string_view reason) {
    if (!holds(reason)) reasons_.emplace_back(reason);
    apply();
}

void Clock::release(std::string_view reason) {
    std::erase(reasons_, reason);
    apply();
}

void Clock::releaseAll() {
    reasons_.clear();
    apply();
}

bool Clock::holds(std::string_view reason) const {
    return std::find(reasons_.begin(), reasons_.end(), reason) != reasons_.end();
}

void Clock::apply() {
    time_.timeScale = stopped() ? 0.f : 1.f;
}

}  // namespace hw
