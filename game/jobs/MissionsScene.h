#pragma once

namespace hw {
class Engine;
}

namespace haulway {

class MissionMaster;

// The mission master of the "Game" scene and the job's direction arrow, which
// hovers over the player's truck, hidden until a job runs.
MissionMaster& BuildMissions(hw::Engine& engine);

}  // namespace haulway
