#include "game/speed/SpeedLimitManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/base/DriveServices.h"
#include "game/save/Wallet.h"

namespace haulway {

void SpeedLimitManager::setFill(float amount) {
    if (fillImage) fillImage->setFillAmount(amount);
}

void SpeedLimitManager::OnEnable() {
    // The timer carries on: speeding counted before the sign was hidden still
    // counts, and the bar shows how far it has gone.
    setFill(timer / TicketAfter);
    const DriveServices* drive = DriveServices::Of(engine());
    cc = drive ? drive->vehicle() : nullptr;
    watching_ = cc.get() != nullptr;
    sound = gameObject().getComponent<hw::AudioSource>();
}

void SpeedLimitManager::Update() {
    // A truck change destroys the watched truck, which empties `cc`; the
    // controller of the truck now driven takes its place.
    DriveServices* drive = DriveServices::Of(engine());
    if (watching_ && drive) {
        hw::VehicleController* current = drive->vehicle();
        if (current && current != cc.get()) cc = current;
    }
    if (!cc) return;
    if (cc->speed() >= Limit) {
        timer += engine().time().deltaTime;
        if (timer > TicketAfter) {
            if (drive) drive->ShowPopup("SPEEDING TICKET", penalty);
            Wallet(engine()).charge(penalty);
            timer = 0.f;
        }
        setFill(timer / TicketAfter);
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
