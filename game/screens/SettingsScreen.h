#pragma once

#include <string>

namespace hw {
class Engine;
class GameObject;
class PlayerDriver;
}  // namespace hw

namespace haulway {

class TiltSettings;
namespace screens {
struct ScreenLook;
}

// The keeper of the tilt settings of a scene: it reads the stored values into
// `driver` (the player at the controls; null in the menu) when the scene starts and
// shows them on every settings screen built on it.
TiltSettings& BuildTiltSettings(hw::Engine& engine, hw::PlayerDriver* driver);

// A hidden "SETTINGS" screen called `name`: the input mode, and tilt steering's
// sensitivity and dead zone with their values and - and + buttons, which `tilt`
// keeps. The caller adds the button that closes it, bottom centre.
hw::GameObject& BuildSettingsScreen(hw::GameObject& parent, const std::string& name,
                                    TiltSettings& tilt, const screens::ScreenLook& look);

// The same screen for changes at any time, "SettingsPanel", which its BACK button
// closes. `from` is the screen it is opened from (null: none), shown again by BACK;
// the caller adds the button that opens it, and hides `from` meanwhile.
hw::GameObject& BuildSettingsPanel(hw::GameObject& parent, TiltSettings& tilt,
                                   const screens::ScreenLook& look, hw::GameObject* from);

}  // namespace haulway
