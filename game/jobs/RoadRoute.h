#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace hw {
class GameObject;
}

namespace haulway {

class City;
class Connector;
class MissionPoint;
class Tile;
class TilesMaster;

// The shortest way by road from the truck to a mission point of a city, over
// every road of the world. It is measured only inside pieces (a tile's length,
// the distance between two points of one city), so it holds wherever the hidden
// pieces are parked; the truck is measured against the piece it is on.
class RoadRoute {
  public:
    struct Way {
        float metres = 0.f;
        // Where the way leaves the truck's piece: a city exit or the end of the
        // road the truck is on; none when the truck is in the destination city.
        hw::GameObject* exit = nullptr;
    };

    // The way from `truck` (standing on the tiles master's active piece) to
    // `point` in `destination`; none when no road leads there.
    static std::optional<Way> Find(const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const MissionPoint& point);

    // The distance between a tile's two connectors.
    static float TileLength(const Tile& tile);
};

}  // namespace haulway
