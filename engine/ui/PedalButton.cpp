/*
 * Turns the set of pointers holding a pedal into a level that moves each frame, falling only once
 * the last of them is released.
 */
#include "engine/ui/PedalButton.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace hw {

void PedalButton::Update() {
    const float dt = engine().time().deltaTime;
    const float rate = isPressed() ? std::max(riseRate, 0.f) : -std::max(fallRate, 0.f);
    // At the default rate of 4, a 0.1 second tap reaches 0.4, and full level takes 0.25 seconds.
    level_ = std::clamp(level_ + rate * dt, 0.f, 1.f);
}

void PedalButton::OnDisable() {
    pointers_.clear();
    level_ = 0.f;
}

const ExposedType& PedalButton::Exposed() {
    static const auto type =
        Exposure<PedalButton>("PedalButton")
            .field("riseRate", &PedalButton::riseRate)
            .field("fallRate", &PedalButton::fallRate)
            .property("inputLevel", [](const PedalButton& p) { return p.inputLevel(); })
            .property("pressed", [](const PedalButton& p) { return p.isPressed(); });
    return type;
}

}  // namespace hw
