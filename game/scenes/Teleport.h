#pragma once

#include <string_view>

#include "engine/core/Exposure.h"

namespace hw {
class Engine;
}

namespace haulway {

// Puts the object tagged "Player" at the position and heading of the object at
// `path`. Its body is moved with its transform, so trigger volumes report the
// move on the next physics step. The reply names where it went, or the error.
hw::Json Teleport(hw::Engine& engine, std::string_view path);

}  // namespace haulway
