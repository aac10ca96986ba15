#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/world/TilesMaster.h"

namespace haulway {

// Moves the player's marker on the map by the piece the truck is on: onto the
// city's map point, or along the line between a road's two cities, a step per tile.
class MapMaster : public hw::Behaviour {
  public:
    hw::Handle<hw::GameObject> playerMark;
    hw::Handle<TilesMaster> tm;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace haulway
