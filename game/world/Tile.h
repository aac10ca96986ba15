#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/world/Connector.h"

namespace hw {
class BoxCollider;
}

namespace haulway {

class Road;

// One road piece, on the piece's root object, with a front connector toward the
// road's finish city and a rear one toward its start city.
class Tile : public hw::Behaviour {
  public:
    hw::Handle<Connector> frontCon;
    hw::Handle<Connector> rearCon;
    // Not owned: the roads live in the tiles master and never change after the world is built.
    Road* parentRoad = nullptr;
    std::vector<hw::Handle<hw::GameObject>> meshes;
    hw::Template cityBlockPrefab;
    hw::Handle<hw::GameObject> cityBlockTransform;
    hw::Handle<hw::GameObject> cityBlock;
    bool active = false;
    bool speedLimit = false;

    void Activate();
    void Deactivate();

    // Hiding spread over frames (TilesMaster): the tile stays shown where it is until it
    // is settled, which hides and parks it; one that is to be placed or shown again is
    // settled first, and one the truck enters again is kept.
    void hideLater() { hidePending_ = active; }
    bool hidePending() const { return hidePending_; }
    void keep() { hidePending_ = false; }
    void settle();

    hw::BoxCollider* trigger() const;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;

  private:
    // Found once: hiding every tile of the pool asks each for its volume.
    mutable hw::Handle<hw::BoxCollider> trigger_;
    bool hidePending_ = false;
};

}  // namespace haulway
