/*
 * Polls the active city each frame, opens the caption when it changes and counts it down
 * otherwise.
 */
#include "game/hud/CityCaption.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/world/TilesMaster.h"

namespace haulway {

void CityCaption::Update() {
    City* city = TilesMaster::instance ? TilesMaster::instance->activeCity.get() : nullptr;
    // Leaving sets lastCity_ to null, so coming back to the same city counts as a change and shows
    // its name again.
    if (city != lastCity_.get()) {
        lastCity_ = city;
        // Out of the city, its name goes at once.
        left_ = city ? showSeconds : 0.f;
        if (city && label) label->text = std::string(DataContainer::LocationName(city->location));
        if (panel) panel->setActive(city != nullptr);
        return;
    }
    // Zero means nothing is left to hide, so the panel is switched off once and not on each later
    // frame.
    if (left_ <= 0.f) return;
    left_ -= engine().time().deltaTime;
    if (left_ <= 0.f && panel) panel->setActive(false);
}

const hw::ExposedType& CityCaption::Exposed() {
    static const auto table = hw::Exposure<CityCaption>("CityCaption")
                                  .field("panel", &CityCaption::panel)
                                  .field("label", &CityCaption::label)
                                  .field("showSeconds", &CityCaption::showSeconds);
    return table;
}

}  // namespace haulway
