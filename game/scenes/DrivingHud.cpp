/*
 * Refreshes the speed and cash labels every frame, after the ordinary updates, by pulling the
 * current values.
 */
#include "game/scenes/DrivingHud.h"

#include <cmath>

#include "engine/vehicle/VehicleController.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/Masters/GameMaster.h"
#include "game/Source/Misc/Wallet.h"

namespace haulway {

void DrivingHud::LateUpdate() {
    if (speedText) {
        const hw::VehicleController* vc =
            GameMaster::instance ? GameMaster::instance->vehicle() : nullptr;
        // Reversing shows as a positive number, so -12.6 reads 13. Without a game master or a
        // vehicle the label shows 0.
        const int speed = vc ? static_cast<int>(std::lround(std::abs(vc->speed()))) : 0;
        speedText->text = std::to_string(speed);
    }
    // Until the game data exists the label keeps its previous text.
    if (cashText && DataContainer::instance) cashText->text = Wallet::Label(Wallet().cash());
}

const hw::ExposedType& DrivingHud::Exposed() {
    static const auto table = hw::Exposure<DrivingHud>("DrivingHud")
                                  .field("speedText", &DrivingHud::speedText)
                                  .field("cashText", &DrivingHud::cashText);
    return table;
}

}  // namespace haulway
