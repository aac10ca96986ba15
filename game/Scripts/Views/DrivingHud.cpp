/*
 * Copies the truck's speed, the wallet's cash and the state of the speeding bar to the screen each
 * frame. Nothing is kept between frames, and a read-out whose widget is not set is skipped without
 * affecting the others.
 */
#include "game/Scripts/Views/DrivingHud.h"

#include <cmath>

#include "engine/vehicle/VehicleController.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/DataControl/GameData/Wallet.h"
#include "game/Source/Masters/GameMaster.h"

namespace haulway {

void DrivingHud::LateUpdate() {
    const hw::VehicleController* vc =
        GameMaster::instance ? GameMaster::instance->vehicle() : nullptr;
    if (speedText) {
        // The sign is dropped so that reversing reads as a plain speed: -12.6 shows as 13. With no
        // truck it shows 0.
        const int speed = vc ? static_cast<int>(std::lround(std::abs(vc->speed()))) : 0;
        speedText->text = std::to_string(speed);
    }
    if (cashText && DataContainer::instance) cashText->text = Wallet::Label(Wallet().cash());
    if (speedingBar && speedingBarBack) {
        // A fill above zero is taken as speeding being counted, and the frame is switched only
        // when that changes.
        const bool counting = speedingBar->fillAmount() > 0.f;
        if (speedingBarBack->activeSelf() != counting) speedingBarBack->setActive(counting);
    }
}

const hw::ExposedType& DrivingHud::Exposed() {
    static const auto table = hw::Exposure<DrivingHud>("DrivingHud")
                                  .field("speedText", &DrivingHud::speedText)
                                  .field("cashText", &DrivingHud::cashText)
                                  .field("speedingBar", &DrivingHud::speedingBar)
                                  .field("speedingBarBack", &DrivingHud::speedingBarBack);
    return table;
}

}  // namespace haulway
