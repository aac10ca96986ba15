#pragma once

#include <string_view>

#include "engine/core/Exposure.h"

namespace hw {
class Engine;
}

namespace haulway {

// Puts the object tagged "Player" down on the ground at the world position and
// heading of the object at `path`. A target inside a city or a tile that is not
// shown is shown first, as a drive into it would: the city with its road ends, or
// the tile's whole road from its start city. The body is moved with its transform,
// so trigger volumes report the move on the next physics step. The reply names
// where it went, or the error.
hw::Json Teleport(hw::Engine& engine, std::string_view path);

}  // namespace haulway
