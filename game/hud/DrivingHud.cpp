#include "game/hud/DrivingHud.h"

#include <cmath>

#include "engine/vehicle/VehicleController.h"
#include "game/base/DriveServices.h"
#include "game/save/DataContainer.h"
#include "game/save/Wallet.h"

namespace haulway {

void DrivingHud::LateUpdate() {
    const DriveServices* drive = DriveServices::Of(engine());
    const hw::VehicleController* vc = drive ? drive->vehicle() : nullptr;
    if (speedText) {
        const int speed = vc ? static_cast<int>(std::lround(std::abs(vc->speed()))) : 0;
        speedText->text = std::to_string(speed);
    }
    if (cashText && DataContainer::Of(engine()))
        cashText->text = Wallet::Label(Wallet(engine()).cash());
    if (speedingBar && speedingBarBack) {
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
