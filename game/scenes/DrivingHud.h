#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// The driving screen's read-outs: the speedometer from the player's truck and
// the cash from the game data.
class DrivingHud : public hw::Behaviour {
  public:
    hw::Handle<hw::Text> speedText;
    hw::Handle<hw::Text> cashText;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void LateUpdate() override;
};

}  // namespace haulway
