/*
 * Switches the speed limit on when the player enters the trigger's area and off when the player
 * leaves it.
 */
#include "game/Scripts/SpeedLimitTrigger.h"

#include "engine/core/Exposure.h"
#include "engine/physics/Collider.h"
#include "game/Source/Masters/GameMaster.h"

namespace haulway {

void SpeedLimitTrigger::OnTriggerEnter(hw::Collider& other) {
    // Other colliders are ignored, as is the player while no game master exists.
    if (other.gameObject().compareTag("Player") && GameMaster::instance)
        GameMaster::instance->ApplySpeedLimit(true);
}

void SpeedLimitTrigger::OnTriggerExit(hw::Collider& other) {
    if (other.gameObject().compareTag("Player") && GameMaster::instance)
        GameMaster::instance->ApplySpeedLimit(false);
}

const hw::ExposedType& SpeedLimitTrigger::Exposed() {
    static const auto table = hw::Exposure<SpeedLimitTrigger>("SpeedLimitTrigger");
    return table;
}

}  // namespace haulway
