/*
 * Copies the vehicle's state and the cash into the widgets of the driving screen once a frame, in
 * the late pass. Each widget is optional and skipped when its handle is empty. Without a vehicle
 * the speed reads 0, the reverse mark is hidden and the needle rests.
 */
#include "game/hud/DrivingHud.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/VehicleController.h"
#include "game/base/DriveServices.h"
#include "game/save/DataContainer.h"
#include "game/save/Wallet.h"
#include "game/widgets/HudLayout.h"

namespace haulway {

void DrivingHud::LateUpdate() {
    const DriveServices* drive = DriveServices::Of(engine());
    const hw::VehicleController* vc = drive ? drive->vehicle() : nullptr;
    const float speed = vc ? vc->roadSpeed() : 0.f;
    // Rounds to the nearest whole number: 59.6 reads 60, where a plain cast would give 59.
    if (speedText) speedText->text = std::to_string(static_cast<int>(std::lround(speed)));
    if (reverseMark) {
        // Rolling back, or about to: the brake held at a standstill reverses.
        const bool back = vc && (vc->reversing() || vc->forwardSpeed() < -ReverseShown);
        if (reverseMark->activeSelf() != back) reverseMark->setActive(back);
    }
    if (needle) {
        // At 90 with a top speed of 120 the share is 0.75, three quarters of the sweep. The clamp
        // stops the needle at the end of the dial above top speed, and the test avoids dividing by
        // zero.
        const float share =
            vc && vc->topSpeed > 0.f ? std::clamp(speed / vc->topSpeed, 0.f, 1.f) : 0.f;
        needle->transform().setLocalEulerAngles(
            {0.f, 0.f, hud::NeedleAtRest + hud::NeedleSweep * share});
    }
    if (cashText && DataContainer::Of(engine()))
        cashText->text = Wallet::Label(Wallet(engine()).cash());
    if (speedingBar && speedingBarBack) {
        // The fill amount is only read here; the background follows it, so an empty bar leaves no
        // frame behind.
        const bool counting = speedingBar->fillAmount() > 0.f;
        if (speedingBarBack->activeSelf() != counting) speedingBarBack->setActive(counting);
    }
}

const hw::ExposedType& DrivingHud::Exposed() {
    static const auto table = hw::Exposure<DrivingHud>("DrivingHud")
                                  .field("speedText", &DrivingHud::speedText)
                                  .field("cashText", &DrivingHud::cashText)
                                  .field("speedingBar", &DrivingHud::speedingBar)
                                  .field("speedingBarBack", &DrivingHud::speedingBarBack)
                                  .field("reverseMark", &DrivingHud::reverseMark)
                                  .field("needle", &DrivingHud::needle);
    return table;
}

}  // namespace haulway
