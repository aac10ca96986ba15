#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Fuel and health of the player's truck: fuel burns with game time, crashes
// cost health (and cargo cash during a job), paid refuels and repairs fill
// them back step by step, and an empty tank or a wrecked truck loses the drive.
class TruckConditionMaster : public hw::Behaviour, public ISingleton {
  public:
    static constexpr float FuelBurnPerSecond = 0.125f;
    static constexpr float FillStep = 5.f;
    static constexpr float FillInterval = 0.2f;  // seconds of game time per step
    static constexpr int CargoDamage = 200;
    // A crash is one however often the truck touches in its first seconds: contacts
    // within this many seconds of game time after a crash cost nothing more.
    static constexpr float CrashCooldown = 5.f;
    // The cargo is damaged only by an impact of at least this speed (m/s, 18 km/h);
    // a slower touch costs health alone.
    static constexpr float CargoDamageImpact = 5.f;

    static RegisteredInstance<TruckConditionMaster> instance;

    float fuelMax = 999.f;
    float fuelCurrent = 999.f;
    float healthMax = 999.f;
    float healthCurrent = 999.f;
    hw::Handle<hw::Image> fuelBarImage;
    hw::Handle<hw::Image> healthBarImage;
    hw::Handle<hw::GameObject> refillLabel;
    hw::Handle<hw::GameObject> repairLabel;
    int refillPrice = 1500;
    int repairPrice = 1000;
    float _crashTimeout = 0.f;

    // Records fuel and health in the game data for a saved drive.
    void SaveData();
    void Refuel();
    void Repair();
    // A collision at `damage` (its impact speed) costs that much health.
    void Crash(float damage);
    void singleton() override;

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void Start() override;
    void Update() override;

  private:
    hw::Routine fill(float TruckConditionMaster::*current, float TruckConditionMaster::*maximum);
};

}  // namespace haulway
