#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

class MissionMaster;

// The job screens over the driving screen: the offer screen with one row per
// job slot (destination, cargo, distance, reward and a take button), and the
// running-job screen with its cancel control and the cancel dialog. Each
// control that closes a screen resumes the game. Wires them into `mm`, and
// has the map screen ring the running job's destination.
void BuildJobScreens(hw::GameObject& hud, MissionMaster& mm);

}  // namespace haulway
