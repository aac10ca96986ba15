#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/base/RegisteredInstance.h"

namespace hw {
class Engine;
}

namespace haulway {

// Owns the ads switch, the stored setting "isads": 1 means ads are on, any
// other value off. The setting is the switch's only state. Each creation turns
// ads off until the configuration server's reply turns them on.
class Datamanager : public hw::Behaviour {
  public:
    static RegisteredInstance<Datamanager> Instance;

    int isads() const;
    void set_isads(int value);

    // The switch of the registered instance reads 1.
    static bool AdsOn();
    // Ads may be shown: the device has a network connection and the switch reads 1.
    static bool AdsCondition(hw::Engine& engine);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
};

}  // namespace haulway
