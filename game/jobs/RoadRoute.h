#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace haulway {

class City;
class MissionPoint;
class Road;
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
        // The road by which the way leaves the truck's piece, and its end the way
        // takes: out of a city onto that end, or along the truck's road toward it.
        // None when the truck is in the destination city.
        const Road* road = nullptr;
        bool byStart = false;  // the road's start end (tile 0's rear), else its finish end
        // Every road the way drives along, in order: the truck's own road first when it
        // is on one.
        std::vector<const Road*> roads;
    };

    // The way from `truck` (standing on the tiles master's active piece) to
    // `point` in `destination`; none when no road leads there.
    static std::optional<Way> Find(const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const MissionPoint& point);
    // The same to `goal`, a place in `destination` where it stands now.
    static std::optional<Way> Find(const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const hw::Vec3& goal);

    // The distance between a tile's two connectors.
    static float TileLength(const Tile& tile);
    // The sum of a road's tile lengths.
    static float Length(const Road& road);
};

}  // namespace haulway
