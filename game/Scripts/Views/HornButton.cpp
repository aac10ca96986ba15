/*
 * Merges two sources of honking each frame: the screen button, whose pointer events set playSound,
 * and the horn input of the player's truck. Update then starts or stops the audio source found on
 * this object.
 */
#include "game/Scripts/Views/HornButton.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/Source/Masters/GameMaster.h"

namespace haulway {

void HornButton::OnEnable() {
    // A press may still be held when the screen is hidden; clearing it keeps the horn from
    // sounding when the screen comes back.
    playSound = false;
    hornSound = gameObject().getComponent<hw::AudioSource>();
}

void HornButton::Update() {
    // The key and the gamepad reach the truck through the player's driver.
    const hw::VehicleController* vc =
        GameMaster::instance ? GameMaster::instance->vehicle() : nullptr;
    const bool held = playSound || (vc && vc->input().horn);
    if (!hornSound) return;
    if (!held)
        hornSound->Stop();
    else if (!hornSound->isPlaying())
        hornSound->Play();
}

const hw::ExposedType& HornButton::Exposed() {
    static const auto table = hw::Exposure<HornButton>("HornButton")
                                  .field("hornBtn", &HornButton::hornBtn)
                                  .field("hornSound", &HornButton::hornSound)
                                  .field("playSound", &HornButton::playSound);
    return table;
}

}  // namespace haulway
