/*
 * Fines the player for staying at or above the speed limit. While the speed is that high, Update
 * builds up `timer`, shows it on the fill image and keeps the warning sound going. Past
 * TicketAfter it issues the ticket and counts from zero again, so steady speeding is fined
 * repeatedly. Dropping below the limit clears the timer, the fill and the sound.
 */
#include "game/Scripts/SpeedLimitManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/Masters/GameMaster.h"

namespace haulway {

void SpeedLimitManager::setFill(float amount) {
    if (fillImage) fillImage->setFillAmount(amount);
}

void SpeedLimitManager::OnEnable() {
    setFill(0.f);
    cc = GameMaster::instance ? GameMaster::instance->vehicle() : nullptr;
    sound = gameObject().getComponent<hw::AudioSource>();
    // The timer carries on: speeding counted before the sign was hidden still counts.
}

void SpeedLimitManager::Update() {
    if (!cc) return;
    // A truck change replaces the controller; follow the new one.
    if (GameMaster::instance) {
        hw::VehicleController* current = GameMaster::instance->vehicle();
        // A null vehicle keeps the controller already followed.
        if (current && current != cc.get()) cc = current;
    }
    if (cc->speed() >= Limit) {
        timer += engine().time().deltaTime;
        if (timer > TicketAfter) {
            if (GameMaster::instance) GameMaster::instance->ShowPopup("SPEEDING TICKET", penalty);
            // The popup gets the penalty as it is and GetCash gets it negated: a penalty of 50 is
            // shown as 50 and passed as -50.
            if (DataContainer::instance) DataContainer::instance->GetCash(-penalty);
            timer = 0.f;
        }
        // Comes after the reset, so the fraction does not pass 1 and the bar is empty right after
        // a ticket.
        setFill(timer / TicketAfter);
        // Starting the sound just when it is silent keeps it from restarting each frame.
        if (sound && !sound->isPlaying()) sound->Play();
    } else {
        timer = 0.f;
        setFill(0.f);
        if (sound && sound->isPlaying()) sound->Stop();
    }
}

const hw::ExposedType& SpeedLimitManager::Exposed() {
    static const auto table = hw::Exposure<SpeedLimitManager>("SpeedLimitManager")
                                  .field("fillImage", &SpeedLimitManager::fillImage)
                                  .field("penalty", &SpeedLimitManager::penalty)
                                  .field("timer", &SpeedLimitManager::timer)
                                  .field("cc", &SpeedLimitManager::cc)
                                  .field("sound", &SpeedLimitManager::sound);
    return table;
}

}  // namespace haulway
