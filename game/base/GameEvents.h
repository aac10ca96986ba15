#pragma once

#include <string>

namespace haulway {

class City;
class Tile;

// What lower pieces tell higher ones, raised on the engine's events (hw::Events): the
// piece raises it and knows nothing of who listens.

// The truck came where the speed limit is in force (true: a city, a limited tile or a
// zone) or where it is not. The game master shows or hides the sign and sets the
// traffic's speeds; the most recent one wins.
struct SpeedLimitSwitch {
    bool inForce = false;
};

// A city or a road tile was shown (one of the two is set). The mission flow aims the
// job's arrow again.
struct PieceShown {
    City* city = nullptr;
    Tile* tile = nullptr;
};

// The drive's popup showed a message with an amount ("CARGO DELIVERED!", "SPEEDING TICKET",
// "CARGO DAMAGE"). Whoever keeps a record of the drive hears it.
struct PopupShown {
    std::string message;
    int amount = 0;
};

// A purchase was refused: the cash is short of `price`. The scene's notice tells the player.
struct PurchaseRefused {
    int price = 0;
};

// The save file could not be written (`reason` in the player's words); the old file
// stays. The scene's notice tells the player "GAME NOT SAVED" with the reason.
struct SaveFailed {
    std::string reason;
};

}  // namespace haulway
