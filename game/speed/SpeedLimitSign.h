#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

// The speed-limit sign of the driving screen, top centre, hidden until a limit is
// in force: the red-ringed "60" with the speeding bar under it ("BarBack", with the
// filling "Bar" and its caption) and the warning sound, and the speeding detector
// that runs while it is shown. Returns the sign, for the game master to switch.
hw::GameObject& BuildSpeedLimitSign(hw::GameObject& hud);

}  // namespace haulway
