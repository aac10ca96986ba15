/*
 * Starts a new game from a city button by changing the shared data container and then loading the
 * "Game" scene.
 */
#include "game/Scripts/ChooseLocation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace haulway {

void ChooseLocation::LocationClick() {
    DataContainer* dc = DataContainer::instance;
    if (!dc) {
        hw::Log::Warning("ChooseLocation: no game data is loaded; the city was not chosen");
        return;
    }
    // Both fields are set before the save, so that the file holds the new city together with the
    // cleared loadGame flag.
    dc->location = location;
    dc->loadGame = false;
    dc->saveContainer();
    engine().loadScene("Game");
}

const hw::ExposedType& ChooseLocation::Exposed() {
    static const auto table = hw::Exposure<ChooseLocation>("ChooseLocation")
                                  .field("location", &ChooseLocation::location)
                                  .operation("LocationClick", &ChooseLocation::LocationClick);
    return table;
}

}  // namespace haulway
