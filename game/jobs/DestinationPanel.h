#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

class MissionMaster;

// The destination panel of the driving screen, under the read-outs at the top
// left: the running job's destination and the kilometres left, or "NO MISSION".
// Pressed during a job, it opens the running-job screen.
void BuildDestinationPanel(hw::GameObject& hud, MissionMaster& mm);

}  // namespace haulway
