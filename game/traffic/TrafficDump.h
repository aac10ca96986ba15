#pragma once

#include "engine/core/Exposure.h"

namespace haulway {

// The traffic section of `dump`: the loose count, the cars on the road with their
// place, speed and waypoint, the sphere, the recent spawn points and the tally of the
// drive (TrafficTally).
hw::Json TrafficDump();

}  // namespace haulway
