#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

class City;

// A job pick-up and delivery point of a city. Only its place in the world so far:
// the city it belongs to and the label that invites the player to take a job.
class MissionPoint : public hw::Behaviour {
  public:
    hw::Handle<City> city;
    hw::Handle<hw::GameObject> getjobText;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }
};

}  // namespace haulway
