#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/save/DataContainer.h"

namespace haulway {

class ConfirmDialog;

// A menu city button: starts a new game in its city. While the cash is below
// zero the career is lost, so a new game is a new career: it asks first, through
// `newCareer`, and then resets the game data as a restart does.
class ChooseLocation : public hw::Behaviour {
  public:
    static constexpr const char* NewCareerQuestion = "START A NEW CAREER?";
    static constexpr const char* NewCareerLoses =
        "YOUR CASH IS BELOW ZERO, SO THIS CAREER IS OVER. A NEW ONE BEGINS WITH $ 900 AND THE "
        "FIRST TRUCK; YOUR OTHER TRUCKS AND EVERY UPGRADE ARE LOST.";

    DataContainer::Location location = DataContainer::Location::LYON;
    hw::Handle<ConfirmDialog> newCareer;

    // Chooses the city, drops the saved drive, writes the save file and opens "Game".
    void LocationClick();

    static const hw::ExposedType& Exposed();

  private:
    void startIn(DataContainer& dc);
};

}  // namespace haulway
