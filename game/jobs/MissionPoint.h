#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

class City;
class MissionMaster;

// A job pick-up and delivery point of a city, with its trigger volume: the
// player's truck driving in opens the job screen, or delivers the running job
// when this is its delivery point.
class MissionPoint : public hw::Behaviour {
  public:
    hw::Handle<City> city;
    hw::Handle<MissionMaster> mm;
    hw::Handle<hw::GameObject> getjobText;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
};

}  // namespace haulway
