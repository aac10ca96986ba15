#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "game/traffic/Footprint.h"

namespace hw {
class Engine;
}

namespace haulway {

// Where the player's truck and its trailer stand on the ground this frame: the
// footprints of the solid box colliders of the shown objects tagged "Player" and "Trailer"
// and of their parts,
// found once a frame for all the traffic that must not drive into them.
class PlayerBodies : public hw::EngineSystem {
  public:
    explicit PlayerBodies(hw::Engine& engine) : engine_(engine) {}

    // The engine's, made on first use.
    static PlayerBodies& Of(hw::Engine& engine);

    // The footprints as they stand now.
    const std::vector<Footprint>& now();
    // Whether any of them overlaps `area`.
    bool within(const Footprint& area);

  private:
    hw::Engine& engine_;
    std::vector<Footprint> bodies_;
    int64_t frame_ = -1;
};

}  // namespace haulway
