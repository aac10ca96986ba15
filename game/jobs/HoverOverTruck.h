#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace haulway {

// Keeps its object above the player's truck, whichever truck is driven now:
// `height` metres over it in world axes, whatever the truck's tilt.
class HoverOverTruck : public hw::Behaviour {
  public:
    float height = 6.f;

    static const hw::ExposedType& Exposed();

  protected:
    void LateUpdate() override;
};

}  // namespace haulway
