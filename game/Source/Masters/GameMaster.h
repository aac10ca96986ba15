#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/Source/Utilities/ISingleton.h"

namespace haulway {

// The manager that turns the loaded world into a drive. For now it carries the
// switch between city and highway rules.
class GameMaster : public hw::Behaviour, public ISingleton {
  public:
    static hw::Handle<GameMaster> instance;

    hw::Handle<hw::GameObject> speedLimitGO;  // the speed-limit sign of the driving screen

    // Shows the speed-limit sign in a city or a limited zone, hides it on the highway.
    void ApplySpeedLimit(bool limit);
    void singleton() override;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Awake() override { singleton(); }
    void OnDestroy() override;
};

}  // namespace haulway
