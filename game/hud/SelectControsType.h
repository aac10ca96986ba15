#pragma once

#include "engine/core/Behaviour.h"
#include "game/save/DataContainer.h"

namespace haulway {

// An input-mode button (wheel, arrows or tilt), in the menu and on the driving screen.
class SelectControsType : public hw::Behaviour {
  public:
    DataContainer::ControlTypes controlType = DataContainer::ControlTypes::WHEEL;

    // Chooses the mode; during a drive the truck is reconfigured at once.
    void ChangeControls();

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway
