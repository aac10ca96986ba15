#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

class DataContainer;
class MissionMaster;

// The destination panel of the driving screen: the running job's destination
// city and the road distance left, or "NO MISSION". The button on the same
// object can be pressed only while a job runs.
class InfoPanel : public hw::Behaviour {
  public:
    hw::Handle<MissionMaster> mm;
    // Not owned: the data container outlives every scene.
    DataContainer* dc = nullptr;
    hw::Handle<hw::Text> cityNameText;
    hw::Handle<hw::Text> distText;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace haulway
