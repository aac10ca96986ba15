/*
 * Polls the daylight every frame but touches lamps and beams only when the answer differs from
 * `lit`; enabling applies the state regardless, so both start in step.
 */
#include "game/traffic/CarLamps.h"

#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "game/sky/DayNight.h"

namespace haulway {

bool CarLamps::dark() const {
    return DayNight::DarkerThan(engine(), DuskShare);
}

void CarLamps::Update() {
    const bool on = dark();
    if (on != lit) show(on);
}

void CarLamps::show(bool on) {
    lit = on;
    // Entries whose object is gone are skipped, here and for the beams.
    for (const auto& lamp : lamps)
        if (lamp) lamp->emission = on ? LitEmission : DayEmission;
    for (const auto& beam : beams)
        if (beam) beam->setEnabled(on);
}

const hw::ExposedType& CarLamps::Exposed() {
    static const auto table = hw::Exposure<CarLamps>("CarLamps").readOnly("lit", &CarLamps::lit);
    return table;
}

}  // namespace haulway
