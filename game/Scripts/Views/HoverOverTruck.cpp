/*
 * Reads the truck from the game master anew each frame, so a change of truck needs no rewiring;
 * with no truck the object stays where it was.
 */
#include "game/Scripts/Views/HoverOverTruck.h"

#include "game/Source/Masters/GameMaster.h"

namespace haulway {

void HoverOverTruck::LateUpdate() {
    const GameMaster* gm = GameMaster::instance.get();
    if (!gm || !gm->playerCar) return;
    transform().setPosition(gm->playerCar->transform().position() + hw::Vec3(0.f, height, 0.f));
}

const hw::ExposedType& HoverOverTruck::Exposed() {
    static const auto table =
        hw::Exposure<HoverOverTruck>("HoverOverTruck").field("height", &HoverOverTruck::height);
    return table;
}

}  // namespace haulway
