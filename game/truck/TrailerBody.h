#pragma once

#include "engine/core/Math.h"
#include "game/truck/TruckModels.h"

namespace hw {
class GameObject;
}

namespace haulway {

// Draws a trailer's body on its object as its kind is built: a closed van, a
// tank on a frame, or a deck with crates lashed down. `floorY` is the deck's
// height in the trailer's frame and `size` the space the body fills above it.
void BuildTrailerBody(hw::GameObject& trailer, const TruckModels::Trailer& t, float floorY,
                      const hw::Vec3& size);

}  // namespace haulway
