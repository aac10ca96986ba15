/*
 * Gives each engine one address record, created with empty addresses on first request, so callers
 * always get a reference.
 */
#include "game/ads/ServerAddresses.h"

#include <memory>

#include "engine/core/Engine.h"

namespace haulway {

ServerAddresses& ServerAddresses::Of(hw::Engine& engine) {
    if (auto* held = engine.system<ServerAddresses>()) return *held;
    return engine.addSystem(std::make_unique<ServerAddresses>());
}

}  // namespace haulway
