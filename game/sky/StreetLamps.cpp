/*
 * Polls the day-night cycle each frame and switches the lamp heads and light sources together.
 */
#include "game/sky/StreetLamps.h"

#include "engine/core/Engine.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "game/sky/DayNight.h"

namespace haulway {

bool StreetLamps::dark() const {
    return DayNight::DarkerThan(engine(), DuskShare);
}

void StreetLamps::Update() {
    const bool on = dark();
    // Heads and lights are touched only when the state changes; OnEnable calls show directly, so
    // they match the cycle from the start.
    if (on != lit) show(on);
}

void StreetLamps::show(bool on) {
    lit = on;
    for (const auto& head : heads)
        if (head) head->emission = on ? LitEmission : 0.f;
    for (const auto& light : lights)
        if (light) light->setEnabled(on);
}

const hw::ExposedType& StreetLamps::Exposed() {
    static const auto table =
        hw::Exposure<StreetLamps>("StreetLamps").readOnly("lit", &StreetLamps::lit);
    return table;
}

}  // namespace haulway
