#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "game/traffic/Footprint.h"

namespace hw {
class BoxCollider;
class Engine;
class GameObject;
}  // namespace hw

namespace haulway {

// Where the player's truck and its trailer stand on the ground this frame: the
// footprints of the solid box colliders of the shown objects tagged "Player" and "Trailer"
// and of their parts, for all the traffic that must not drive into them. The boxes are
// looked up again when the tagged objects change and every second (a part switched on
// within the second is seen through its box's own flags); their footprints are read
// once a frame.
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
    // Whether the shown tagged objects are those the boxes were gathered from.
    bool sameOwners();
    void gatherBoxes();

    hw::Engine& engine_;
    std::vector<Footprint> bodies_;
    int64_t frame_ = -1;
    std::vector<hw::Handle<hw::GameObject>> owners_;
    std::vector<hw::GameObject*> shown_;
    std::vector<hw::Handle<hw::BoxCollider>> boxes_;
    int64_t gatheredAt_ = -1;
};

}  // namespace haulway
