#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

class City;

// Tells the player which city they have come to: each time the truck enters a city,
// or a drive starts in one, the caption shows the city's name for a few seconds,
// and no longer than the truck stays in the city.
class CityCaption : public hw::Behaviour {
  public:
    hw::Handle<hw::GameObject> panel;  // shown while the caption is
    hw::Handle<hw::Text> label;
    float showSeconds = 3.f;  // of game time

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;

  private:
    hw::Handle<City> lastCity_;
    float left_ = 0.f;
};

}  // namespace haulway
