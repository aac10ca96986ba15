#pragma once

#include "engine/core/Exposure.h"

namespace haulway {

// The traffic section of `dump`: the loose count, the cars on the road with their
// place, speed and waypoint, the sphere and the recent spawn points.
hw::Json TrafficDump();

}  // namespace haulway
