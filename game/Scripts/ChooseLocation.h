#pragma once

#include "engine/core/Behaviour.h"
#include "game/Source/DataControl/GameData/DataContainer.h"

namespace haulway {

// A menu city button: starts a new game in its city.
class ChooseLocation : public hw::Behaviour {
  public:
    DataContainer::Location location = DataContainer::Location::LYON;

    // Chooses the city, drops the saved drive, writes the save file and opens "Game".
    void LocationClick();

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }
};

}  // namespace haulway
