/*
 * Runs the truck's fuel and health through a drive. Update shows both on their bars, burns fuel
 * and ends the drive when either falls below zero, while Crash takes health and Refuel and Repair
 * start a routine that raises the value over several frames. These all work on the same public
 * fields, so burning and crashes go on during a fill. Nothing burns and the crash cooldown stands
 * still while the drive is not being played.
 */
#include "game/truck/TruckConditionMaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/base/DriveServices.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/DataContainer.h"
#include "game/save/Wallet.h"

namespace haulway {

RegisteredInstance<TruckConditionMaster> TruckConditionMaster::instance;

void TruckConditionMaster::Start() {
    // Overwrites what the fields held before, so values for a resumed drive have to be set after
    // Start.
    fuelMax = fuelCurrent = healthMax = healthCurrent = 999.f;
}

void TruckConditionMaster::Update() {
    DriveServices* drive = DriveServices::Of(engine());
    if (!drive || !drive->playing()) return;
    if (healthBarImage) healthBarImage->setFillAmount(healthCurrent / healthMax);
    if (fuelBarImage) fuelBarImage->setFillAmount(fuelCurrent / fuelMax);
    const float dt = engine().time().deltaTime;
    _crashTimeout -= dt;
    // A full tank of 999 lasts 7992 s of play, about 2 hours and 13 minutes.
    fuelCurrent -= FuelBurnPerSecond * dt;
    // Exactly zero still plays on; the drive is lost below it.
    if (fuelCurrent < 0.f || healthCurrent < 0.f) drive->LoseGame();
}

void TruckConditionMaster::SaveData() {
    // Without game data there is nowhere to record the values, and the call does nothing.
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc) return;
    dc->fuel = fuelCurrent;
    dc->health = healthCurrent;
}

// Takes pointers to members so that one routine serves both fuel and health. It waits before each
// step and reads the value afresh, so losses in between are made up by further steps. Fuel at 990
// needs two steps: to about 995, then to 999, where the limit cuts the second one short.
hw::Routine TruckConditionMaster::fill(float TruckConditionMaster::*current,
                                       float TruckConditionMaster::*maximum) {
    while (this->*current < this->*maximum) {
        co_await hw::WaitSeconds(FillInterval);
        // The last step stops at the maximum: a tank holds no more than it holds.
        this->*current = std::min(this->*current + FillStep, this->*maximum);
    }
}

void TruckConditionMaster::Refuel() {
    // The level is checked before the payment, so a full tank costs nothing. A refused payment
    // leaves the label and the fuel as they are.
    if (fuelCurrent >= fuelMax || !Wallet(engine()).pay(refillPrice)) return;
    if (refillLabel) refillLabel->setActive(false);
    StartRoutine(fill(&TruckConditionMaster::fuelCurrent, &TruckConditionMaster::fuelMax));
}

void TruckConditionMaster::Repair() {
    // The same order as in Refuel: an undamaged truck is not charged, and the repair starts only
    // once it is paid.
    if (healthCurrent >= healthMax || !Wallet(engine()).pay(repairPrice)) return;
    if (repairLabel) repairLabel->setActive(false);
    StartRoutine(fill(&TruckConditionMaster::healthCurrent, &TruckConditionMaster::healthMax));
}

void TruckConditionMaster::Crash(float damage) {
    // A touch within the cooldown returns before the timer is set, so lasting contact does not
    // prolong it.
    if (_crashTimeout > 0.f) return;
    _crashTimeout = CrashCooldown;
    // During a job an impact of 8 costs 8 health and 200 in cash, while one of 3 costs 3 health
    // alone.
    if (damage >= CargoDamageImpact && MissionMaster::instance &&
        MissionMaster::instance->inMission) {
        if (DriveServices* drive = DriveServices::Of(engine()))
            drive->ShowPopup("CARGO DAMAGE", CargoDamage);
        // Charged whether or not there are drive services to show the popup.
        Wallet(engine()).charge(CargoDamage);
    }
    healthCurrent -= damage;
}

void TruckConditionMaster::singleton() {
    instance.claim(*this);
}

const hw::ExposedType& TruckConditionMaster::Exposed() {
    static const auto table = hw::Exposure<TruckConditionMaster>("TruckConditionMaster")
                                  .field("fuelMax", &TruckConditionMaster::fuelMax)
                                  .field("fuelCurrent", &TruckConditionMaster::fuelCurrent)
                                  .field("healthMax", &TruckConditionMaster::healthMax)
                                  .field("healthCurrent", &TruckConditionMaster::healthCurrent)
                                  .field("fuelBarImage", &TruckConditionMaster::fuelBarImage)
                                  .field("healthBarImage", &TruckConditionMaster::healthBarImage)
                                  .field("refillLabel", &TruckConditionMaster::refillLabel)
                                  .field("repairLabel", &TruckConditionMaster::repairLabel)
                                  .field("refillPrice", &TruckConditionMaster::refillPrice)
                                  .field("repairPrice", &TruckConditionMaster::repairPrice)
                                  .field("_crashTimeout", &TruckConditionMaster::_crashTimeout)
                                  .operation("SaveData", &TruckConditionMaster::SaveData)
                                  .operation("Refuel", &TruckConditionMaster::Refuel)
                                  .operation("Repair", &TruckConditionMaster::Repair)
                                  .operation("Crash", &TruckConditionMaster::Crash);
    return table;
}

}  // namespace haulway
