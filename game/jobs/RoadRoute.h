#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace haulway {

class City;
class Connector;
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

    // What of the world's roads stays as it is wherever the pieces are: each road's
    // length, and for each road end the other ends of its city with the way across.
    // Each road end is a node: 2r is road r's start end, 2r + 1 its finish end.
    struct Map {
        struct End {
            const Connector* connector = nullptr;
            const City* city = nullptr;
            int road = 0;
            std::vector<std::pair<size_t, float>> across;  // ends of the same city
        };
        const TilesMaster* world = nullptr;
        std::vector<End> ends;
        std::vector<float> roadLength;
        std::vector<std::vector<float>> tileLength;  // each road's, in its order (0: none)
    };
    static Map MapOf(const TilesMaster& tm);

    // The way from `truck` (standing on the tiles master's active piece) to
    // `point` in `destination`; none when no road leads there.
    static std::optional<Way> Find(const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const MissionPoint& point);
    // The same to `goal`, a place in `destination` where it stands now.
    static std::optional<Way> Find(const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const hw::Vec3& goal);
    // The same over a map made of `tm` before.
    static std::optional<Way> Find(const Map& map, const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const MissionPoint& point);
    static std::optional<Way> Find(const Map& map, const TilesMaster& tm, const hw::Vec3& truck,
                                   const City& destination, const hw::Vec3& goal);

    // The distance between a tile's two connectors.
    static float TileLength(const Tile& tile);
    // The sum of a road's tile lengths.
    static float Length(const Road& road);
};

}  // namespace haulway
