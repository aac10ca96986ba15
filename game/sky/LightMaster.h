#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Steps the truck's lights through their modes, with the button image of each mode.
// A truck placed in the drive takes the mode shown, so that the button never shows
// a mode the truck's lights are not in.
class LightMaster : public hw::Behaviour, public ISingleton {
  public:
    static RegisteredInstance<LightMaster> instance;

    std::vector<hw::Handle<hw::GameObject>> images;  // one per mode
    std::vector<hw::Handle<hw::GameObject>> lights;  // the current truck's, one per mode
    int active = 0;

    void ChangeLight();
    void Reset();
    void singleton() override;

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void LateUpdate() override;

  private:
    // Shows light `active` of `lights` alone.
    void showModeOnLights();

    std::vector<hw::Handle<hw::GameObject>> modeShownOn_;  // the lights the mode was put on
};

}  // namespace haulway
