#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"

namespace hw {
class Engine;
}

namespace haulway {

// The `autopilot` section of `dump`: the goal, the pieces of the route left, the state
// (driving, waiting at a light, behind traffic, stopping, arrived, stuck, off) and the
// metres left; null while the scene has no autopilot.
hw::Json AutopilotDump(hw::Engine& engine);

// The console's `autopilot TARGET`: drives the player's truck to TARGET, or `off`.
hw::Json AutopilotCommand(hw::Engine& engine, const std::vector<std::string>& args);

}  // namespace haulway
