/*
 * Publishes a SpeedLimitSwitch event when a collider tagged "Player" enters (true) or leaves
 * (false) the volume; other colliders are ignored. It keeps no state, so the effect is up to the
 * event's subscribers.
 */
#include "game/speed/SpeedLimitTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/Exposure.h"
#include "engine/physics/Collider.h"
#include "game/base/GameEvents.h"

namespace haulway {

void SpeedLimitTrigger::OnTriggerEnter(hw::Collider& other) {
    if (other.gameObject().compareTag("Player")) engine().events().publish(SpeedLimitSwitch{true});
}

void SpeedLimitTrigger::OnTriggerExit(hw::Collider& other) {
    if (other.gameObject().compareTag("Player")) engine().events().publish(SpeedLimitSwitch{false});
}

const hw::ExposedType& SpeedLimitTrigger::Exposed() {
    static const auto table = hw::Exposure<SpeedLimitTrigger>("SpeedLimitTrigger");
    return table;
}

}  // namespace haulway
