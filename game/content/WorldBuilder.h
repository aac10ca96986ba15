#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/scene/MeshData.h"
#include "game/content/TilePath.h"
#include "game/content/WorldContent.h"
#include "game/traffic/Waypoint.h"
#include "game/world/TilesMaster.h"

namespace hw {
class Engine;
}

namespace haulway {

// Turns checked world content into the pieces of the game scene: every city and
// tile at its own far-apart place with its meshes, trigger volume, connectors and
// lanes of waypoints, and the tiles master that owns them.
class WorldBuilder {
  public:
    WorldBuilder(hw::Engine& engine, const WorldContent& content);

    TilesMaster& build();

  private:
    struct Lane {
        std::vector<Waypoint*> nodes;
    };

    // A city's piece, in the order its parts are made.
    City& buildCity(const WorldContent::City& c);
    struct CityParts {
        hw::GameObject* ground = nullptr;  // the square with its floor and margin
        hw::GameObject* streets = nullptr;
        hw::GameObject* props = nullptr;  // lights, signs, barriers, mission points, stations
        hw::GameObject* lanes = nullptr;
    };
    struct CityLanes {
        std::vector<Lane> out, in;  // by side: out to the edge, in to the crossing
    };
    CityParts cityParts(hw::GameObject& root, const WorldContent::City& def);
    // The four arms with their lanes, the traffic lights at the crossing, and a barrier or
    // the city's name at each street end.
    CityLanes crossOfStreets(const CityParts& parts, const WorldContent::City& def);
    std::vector<hw::Handle<Connector>> cityConnectors(hw::GameObject& root,
                                                      const WorldContent::City& def,
                                                      const CityLanes& lanes);
    std::vector<hw::Handle<MissionPoint>> missionPoints(hw::GameObject& props,
                                                        const WorldContent::City& def);
    void cityStations(hw::GameObject& props, const WorldContent::City& def);
    void cityTrigger(hw::GameObject& root, const WorldContent::City& def);
    Tile& buildTile(const std::string& name, const WorldContent::TileKind& kind,
                    const hw::Vec3& place);
    // Waypoints along `points`, each facing its successor, the last one along `lastHeading`.
    Lane lane(hw::GameObject& parent, const std::string& name, const std::vector<hw::Vec3>& points,
              const hw::Vec3& lastForward);
    Waypoint& waypoint(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                       const hw::Vec3& forward, bool manual);
    Connector& connector(hw::GameObject& piece, const std::string& name, const hw::Vec3& local,
                         float heading, Connector::Types type, Waypoint& out, Waypoint& in);
    hw::GameObject& part(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                         float heading = 0.f);
    void groundBox(hw::GameObject& parent, const hw::Vec3& from, const hw::Vec3& to, float width,
                   float overlap);
    // A fuel or repair pad at `local`, its pylon on the side `away` from the road.
    void station(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                 const hw::Vec3& away, const hw::Vec3& colour);
    // A board with `text` on two posts, read by a driver looking along `heading`.
    void nameSign(hw::GameObject& parent, const std::string& text, const hw::Vec3& local,
                  float heading);
    // A solid wooden fence on the ground from `from` to `to`.
    void fence(hw::GameObject& parent, const hw::Vec3& from, const hw::Vec3& to);
    // Fences along the outer edge of a city's margin, open where its roads' fields go on.
    void cityFences(hw::GameObject& parent, const WorldContent::City& def);
    // Lamp posts along both sides of each of a city's streets, clear of its crossing, its
    // mission points, stations and name signs, lit from dusk to dawn.
    void streetLamps(hw::GameObject& props, const WorldContent::City& def);
    // A solid striped barrier across a street end, its face across `heading`.
    void barrier(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                 float heading);
    // One mesh per key, shared by every piece and block copy that shows it.
    template <class Make>
    std::shared_ptr<const hw::MeshData> shared(const std::string& key, Make make) {
        auto& slot = meshes_[key];
        if (!slot) slot = std::make_shared<const hw::MeshData>(make());
        return slot;
    }
    hw::Template cityBlock(const WorldContent::City& c);
    hw::Template tileBlock(const WorldContent::TileKind& kind);

    hw::Engine& engine_;
    const WorldContent& content_;
    std::map<std::string, std::shared_ptr<const hw::MeshData>> meshes_;
};

}  // namespace haulway
