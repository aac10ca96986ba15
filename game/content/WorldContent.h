#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"
#include "game/save/DataContainer.h"

namespace haulway {

// The world as authored in assets/world: tile kinds, cities and roads, read and
// checked as a whole before anything is built.
struct WorldContent {
    struct TileKind {
        std::string name;
        float length = 70.f;
        float turn = 0.f;  // degrees over the tile, positive to the right
        float rise = 0.f;  // metres over the tile
        bool speedLimit = false;
        std::string decor;  // "trees", "village" or "station"
    };
    struct Lanes {
        float laneOffset = 2.f;  // from the road's centre line to each lane
        float spacing = 7.f;     // most metres between waypoints of a lane
        float triggerInset = 2.5f;
        float triggerHalfWidth = 7.f;
    };
    struct City {
        DataContainer::Location location = DataContainer::Location::LYON;
        std::string name;
        hw::Vec3 place{0.f};  // where the piece is built in the scene
        float size = 220.f;
        std::vector<int> sides;  // 0 north, 1 east, 2 south, 3 west
        hw::Vec3 spawn{0.f};     // x, z and heading
        std::vector<hw::Vec2> missionPoints;
        hw::Vec2 fuel{0.f};
        hw::Vec2 repair{0.f};
        hw::Vec2 mapPoint{0.f};
        hw::Vec3 colour{0.7f};
    };
    struct RoadEnd {
        int city = 0;  // index in `cities`
        int side = 0;
    };
    struct Road {
        std::string name;
        RoadEnd start;
        RoadEnd finish;
        std::vector<int> tiles;  // indices in `kinds`
    };

    // Speed-limit zones: school zones at a point of a city, road works over a tile.
    struct SchoolZone {
        std::string city;  // a city's location name
        hw::Vec2 at{0.f};  // x, z in the city
        hw::Vec2 size{26.f};
    };
    struct RoadWorks {
        std::string road;  // a road's name
        int tile = 0;      // in the road's tiles
        float share = 0.5f;
    };

    Lanes lanes;
    std::vector<TileKind> kinds;
    std::vector<City> cities;
    std::vector<Road> roads;
    std::vector<SchoolZone> schoolZones;
    std::vector<RoadWorks> works;
    hw::Vec3 tileGridOrigin{0.f, 0.f, -4000.f};
    float tileGridStep = 200.f;

    // The files of the world, in the order they are read.
    static constexpr std::array<const char*, 4> FileNames{"tiles.json", "cities.json", "roads.json",
                                                          "zones.json"};
    using Files = std::array<hw::Json, 4>;
    // Reads the files of `folder`; throws ContentError naming the file and the JSON
    // path of the first problem.
    static WorldContent Load(const std::filesystem::path& folder);
    // The same from the files' parsed text, in FileNames order.
    static WorldContent Read(const Files& files);
    // The checks that span files (names resolve, sides exist once), on content built in code too.
    void check() const;

    static constexpr std::array<const char*, 4> SideNames{"N", "E", "S", "W"};
    static float SideHeading(int side) { return 90.f * static_cast<float>(side); }
};

}  // namespace haulway
