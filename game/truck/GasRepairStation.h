#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

// A fuel or repair station's trigger: shows the game master's refuel or repair
// offer while the player's truck stands in it.
class GasRepairStation : public hw::Behaviour {
  public:
    hw::Handle<hw::GameObject> stationLabel;
    bool repairStation = false;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
};

}  // namespace haulway
