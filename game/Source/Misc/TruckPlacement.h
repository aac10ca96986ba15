#pragma once

#include "engine/core/Math.h"

namespace hw {
class GameObject;
}

namespace haulway {

// Puts a truck (with the trailer it tows) down at `place` facing `heading` degrees,
// standing still at the height it rides at above the ground there, so that it
// neither bounces off pressed-in springs nor drops from the air.
void PlaceTruck(hw::GameObject& truck, const hw::Vec3& place, float heading);

}  // namespace haulway
