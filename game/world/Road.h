#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Handle.h"
#include "game/world/Connector.h"
#include "game/world/Tile.h"

namespace haulway {

class City;

// A chain of tiles between two cities: tile 0 meets the start city's connector,
// the last tile the finish city's; every tile's front faces the finish city.
class Road {
  public:
    std::string name;
    bool active = false;
    hw::Handle<Connector> startCityCon;
    std::vector<hw::Handle<Tile>> tiles;
    hw::Handle<Connector> finishCityCon;

    // Lays the whole road out from the entered end tile, which stays where it is.
    void ActivateRoad(Tile& tile);
    // One step of that: places tile `i` against its neighbour toward the entered end
    // (`fromStart`: tile 0 was entered) and shows it, unless it is already shown.
    void LayOutTile(int i, bool fromStart);
    void ActivateFirstTile();
    void ActivateLastTile();
    void ShowStartCity();
    void ShowFinishCity();
    void Deactivate();

    // The cities that own the end connectors.
    City* startCity() const;
    City* finishCity() const;

    static const hw::ExposedType& Exposed();

  private:
    void place(Tile& tile, Connector* moved, Connector* target);
    void warnIfActive(const Tile& tile) const;
};

}  // namespace haulway
