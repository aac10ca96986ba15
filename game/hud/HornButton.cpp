/*
 * Merges the on-screen press with the horn input of the player's vehicle and starts or stops one
 * audio source each frame to match. The pointer handlers only set a flag, which Update reads.
 */
#include "game/hud/HornButton.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/base/DriveServices.h"

namespace haulway {

void HornButton::OnEnable() {
    // A press held when the object was disabled must not sound the horn once it is enabled again.
    playSound = false;
    hornSound = gameObject().getComponent<hw::AudioSource>();
}

void HornButton::Update() {
    // The key and the gamepad reach the truck through the player's driver.
    const DriveServices* drive = DriveServices::Of(engine());
    const hw::VehicleController* vc = drive ? drive->vehicle() : nullptr;
    const bool held = playSound || (vc && vc->input().horn);
    if (!hornSound) return;
    // Play waits until the source is silent, so holding the horn does not restart the clip each
    // frame.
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
