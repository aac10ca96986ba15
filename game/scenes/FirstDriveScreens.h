#pragma once

namespace hw {
class GameObject;
class PlayerDriver;
}  // namespace hw

namespace haulway {

class GameMaster;
namespace screens {
struct ScreenLook;
}

// The first drive's screens, one at a time: the settings (the input mode, and
// tilt steering's sensitivity and dead zone with their values), then how to
// drive; closing the second starts the clock. Also the keeper of the tilt
// settings, which holds for every drive.
void BuildFirstDriveScreens(hw::GameObject& hud, GameMaster& gm, hw::PlayerDriver& driver,
                            const screens::ScreenLook& look);

}  // namespace haulway
