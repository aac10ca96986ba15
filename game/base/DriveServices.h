#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace hw {
class VehicleController;
}

namespace haulway {

class DayNight;

// What the pieces below the game master ask of the drive it runs: the player's truck,
// whether the drive is set up and in play, the station offers' labels, the day-night
// controller, and the pause, the popup and the loss. The game master provides it to its
// engine while it is the registered one (hw::Services), so that the world, the traffic,
// the jobs and the truck's condition reach it without including it.
class DriveServices {
  public:
    virtual ~DriveServices() = default;

    // The player's truck (playerCar), or null before the spawn.
    virtual hw::GameObject* truck() const = 0;
    // The truck's controller, or null before the spawn.
    virtual hw::VehicleController* vehicle() const = 0;
    // The drive is set up: the truck is spawned and configured (init).
    virtual bool ready() const = 0;
    // The game is in PLAY: not paused and not lost.
    virtual bool playing() const = 0;
    // The driving screen's offer of a repair (true) or a refill (false).
    virtual hw::GameObject* stationOffer(bool repair) const = 0;
    virtual DayNight* dayNight() const = 0;

    virtual void PauseManager() = 0;
    virtual void ShowPopup(std::string mes, int mon) = 0;
    virtual void LoseGame() = 0;

    // The drive of `engine`, or null while it has no game master.
    static DriveServices* Of(hw::Engine& engine) { return engine.services().get<DriveServices>(); }
};

}  // namespace haulway
