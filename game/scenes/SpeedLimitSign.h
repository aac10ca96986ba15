#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

class GameMaster;

// The speed-limit sign of the driving screen, top centre, hidden until a limit is
// in force: the red-ringed "60" with the speeding bar under it ("BarBack", with the
// filling "Bar" and its caption) and the warning sound, and the speeding detector
// that runs while it is shown.
void BuildSpeedLimitSign(hw::GameObject& hud, GameMaster& gm);

}  // namespace haulway
