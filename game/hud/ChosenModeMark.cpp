/*
 * Compares the saved control type each frame with that of the SelectControsType on the same object
 * and tints the object's Image to match. Because it polls, a mode chosen elsewhere shows here
 * without any notification.
 */
#include "game/hud/ChosenModeMark.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/hud/SelectControsType.h"
#include "game/save/DataContainer.h"

namespace haulway {

bool ChosenModeMark::chosen() const {
    const auto* select = gameObject().getComponent<SelectControsType>();
    const DataContainer* dc = DataContainer::Of(engine());
    // A missing component or missing game data counts as not chosen.
    return select && dc && dc->controlType == select->controlType;
}

void ChosenModeMark::Update() {
    if (auto* image = gameObject().getComponent<hw::Image>())
        image->color = chosen() ? chosenColour : otherColour;
}

const hw::ExposedType& ChosenModeMark::Exposed() {
    static const auto table =
        hw::Exposure<ChosenModeMark>("ChosenModeMark")
            .field("chosenColour", &ChosenModeMark::chosenColour)
            .field("otherColour", &ChosenModeMark::otherColour)
            .property("chosen", [](const ChosenModeMark& m) { return m.chosen(); });
    return table;
}

}  // namespace haulway
