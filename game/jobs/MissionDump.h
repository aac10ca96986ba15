#pragma once

#include "engine/core/Exposure.h"

namespace hw {
class Engine;
}

namespace haulway {

// The mission section of `dump`: whether a job runs, its slot and record, the
// offers in the job slots and where they were made, the job's road and its
// direction, the remaining distance, the trailer shown, the arrow and the destination panel.
hw::Json MissionDump(const hw::Engine& engine);

}  // namespace haulway
