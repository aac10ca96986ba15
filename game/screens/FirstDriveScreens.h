#pragma once

namespace hw {
class GameObject;
}  // namespace hw

namespace haulway {

class GameMaster;
class TiltSettings;
namespace screens {
struct ScreenLook;
}

// The first drive's screens, one at a time: the settings (the input mode, and
// tilt steering's sensitivity and dead zone with their values, which `tilt`
// keeps), then how to drive; closing the second starts the clock.
void BuildFirstDriveScreens(hw::GameObject& hud, GameMaster& gm, TiltSettings& tilt,
                            const screens::ScreenLook& look);

}  // namespace haulway
