#include "game/content/WorldBuilder.h"
#include "game/jobs/MissionPoint.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Lettering.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshFactory.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SignText.h"
#include "engine/scene/StaticBatch.h"
#include "game/jobs/GetJobText.h"
#include "game/sky/StreetLamps.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/TrafficLight.h"
#include "game/truck/GasRepairStation.h"
#include "game/truck/StationSign.h"
#include "game/widgets/FaceCamera.h"
#include "game/world/GroundBackdrop.h"

namespace haulway {
namespace {

constexpr float WaypointHeight = 0.5f;
constexpr float WaypointRadius = 0.6f;
constexpr float EdgeGap = 0.5f;        // from a piece's edge to its outermost waypoint
constexpr float CrossingRadius = 8.f;  // from a city's centre to its first street waypoints
constexpr float RoadWidth = 11.f;      // asphalt and verges
constexpr float FieldWidth = 100.f;    // the ground under a tile, road and fields on both sides
constexpr float CityMargin = 40.f;     // ground beyond each edge of a city's square
const hw::Vec3 GrassColour(0.36f, 0.42f, 0.3f);
// The far ground beyond the pieces, a shade darker than the fields one can drive on.
const hw::Vec3 FarGrassColour(0.31f, 0.37f, 0.26f);
const hw::Vec3 FuelColour(0.9f, 0.2f, 0.15f);
const hw::Vec3 RepairColour(0.2f, 0.4f, 0.9f);
constexpr float SurfaceOverlap = 0.2f;  // each surface box reaches past its ends
// Fences along the outer edges of the ground one can drive on, so that the truck never
// leaves it for the land drawn beyond, which is not solid.
constexpr float FenceHeight = 1.4f;
constexpr float FenceInset = 0.3f;  // from the solid ground's edge
constexpr float FencePostStep = 4.f;
const hw::Vec3 FenceColour(0.5f, 0.36f, 0.22f);
constexpr int CurveSurfaces = 4;  // boxes under a flat curve
// From a station's pad centre to its pylon; the board, end-on to the pad, stays clear of it.
constexpr float PylonOffset = 6.5f;
constexpr float PylonBoardHeight = 5.f;  // the centre of a station's board
constexpr hw::Vec3 PylonBoardSize{4.6f, 2.6f, 0.3f};
constexpr float NameLetterHeight = 1.6f;
const hw::Vec3 NameBoardColour(0.08f, 0.36f, 0.2f);
constexpr float NameSignHeight = 3.8f;  // the centre of a city's name board
constexpr float NameSignInset = 8.f;    // from the city's edge, inward
constexpr float BarrierWidth = 15.f;    // across a street and its verges
constexpr float BarrierHeight = 2.2f;   // above a truck's bumper
constexpr float BarrierBeyond = 1.5f;   // past the end of the street
constexpr const char* JobLabel = "GET JOB";
constexpr float GroundStep = 20.f;  // the ground's grid, fine enough for its fog per vertex
constexpr float JobLetterHeight = 1.2f;
const hw::Vec3 JobBoardColour(0.95f, 0.55f, 0.08f);

hw::Vec3 Direction(float heading) {
    const float h = glm::radians(heading);
    return {std::sin(h), 0.f, std::cos(h)};
}

hw::Vec3 RightOf(float heading) {
    const float h = glm::radians(heading);
    return {std::cos(h), 0.f, -std::sin(h)};
}

float NameBoardWidth(const std::string& name) {
    return hw::Lettering::Width(name, NameLetterHeight) + 1.6f;
}

// Evenly spaced distances from `from` to `to`, no more than `spacing` apart.
std::vector<float> Stations(float from, float to, float spacing) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / spacing - 1e-4f)));
    std::vector<float> out;
    for (int i = 0; i <= n; ++i)
        out.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
    return out;
}

// The same count of distances, each half a step further on: the lane beside runs
// staggered, so that the side rays of one lane pass between the other's waypoints.
std::vector<float> Staggered(const std::vector<float>& stations) {
    std::vector<float> out;
    for (size_t i = 0; i + 1 < stations.size(); ++i)
        out.push_back(0.5f * (stations[i] + stations[i + 1]));
    return out;
}

hw::MeshRenderer& AddMesh(hw::GameObject& o, std::shared_ptr<const hw::MeshData> mesh,
                          const hw::Vec3& colour) {
    return o.addComponent<hw::MeshRenderer>(std::move(mesh), colour);
}

// A mesh that never moves against its piece nor changes: the renderer draws it merged with
// the rest of the piece (see StaticBatch).
hw::MeshRenderer& AddStatic(hw::GameObject& o, std::shared_ptr<const hw::MeshData> mesh,
                            const hw::Vec3& colour) {
    hw::MeshRenderer& r = AddMesh(o, std::move(mesh), colour);
    r.isStatic = true;
    return r;
}

struct Placed {
    std::shared_ptr<const hw::MeshData> mesh;
    hw::Vec3 local;
    float heading = 0.f;
    hw::Vec3 colour{1.f};
    hw::Vec3 solid{0.f};   // a box standing on the part's base; none where it is zero
    bool isStatic = true;  // merged with its piece; trees are drawn instanced instead
};

// A static box of `size` standing on the base of `o`, in the default group: the truck,
// its trailer and the traffic cars meet it, the traffic sphere does not see it.
void AddSolid(hw::GameObject& o, const hw::Vec3& size, float base = 0.f) {
    auto& box = o.addComponent<hw::BoxCollider>();
    box.setSize(size);
    box.setCenter({0.f, base + 0.5f * size.y, 0.f});
}

// The solid part of a building as MeshFactory::Building draws it: its walls and the
// roof's rim over them (the rooftop box is out of reach).
hw::Vec3 BuildingSolid(const hw::Vec3& walls) {
    return {walls.x, walls.y + 0.4f, walls.z};
}

constexpr float TreeHeight = 7.f;  // the trees beside the roads

// The solid part of a tree beside a road: a box around its trunk alone, so that a truck
// passing under the crown's rim is not stopped by it.
hw::Vec3 TreeSolid() {
    const hw::Vec2 trunk = hw::MeshFactory::TreeTrunk(TreeHeight);
    return {2.f * trunk.x, trunk.y, 2.f * trunk.x};
}

hw::Template BlockOf(std::string name, std::vector<Placed> parts) {
    return hw::Template{
        std::move(name), [parts = std::move(parts)](hw::GameObject& root) {
            hw::Engine& engine = root.engine();
            for (const Placed& p : parts) {
                hw::GameObject& o = engine.createObject("Decor", &root.transform());
                o.transform().setLocalPosition(p.local);
                o.transform().setLocalRotation(hw::math::Euler(0.f, p.heading, 0.f));
                o.addComponent<hw::MeshRenderer>(p.mesh, p.colour).isStatic = p.isStatic;
                if (p.solid.x > 0.f) AddSolid(o, p.solid);
            }
        }};
}

// Four strips of ground around a square of side `inner`, their tops at y = 0.1,
// drawn a little short of the solid margin's outer edge.
hw::MeshData MarginRing(float inner) {
    hw::MeshData ring;
    const float width = CityMargin - 0.5f;
    const float outer = inner + 2.f * width, mid = 0.5f * (inner + width);
    auto strip = [&](const hw::Vec2& size, const hw::Vec3& at) {
        ring.append(
            hw::MeshFactory::Ground(size, 0.2f, GrassColour, hw::Surface::Grass, GroundStep),
            glm::translate(hw::Mat4(1.f), at + hw::Vec3(0.f, 0.1f, 0.f)));
    };
    strip({outer, width}, {0.f, 0.f, mid});
    strip({outer, width}, {0.f, 0.f, -mid});
    strip({width, inner}, {mid, 0.f, 0.f});
    strip({width, inner}, {-mid, 0.f, 0.f});
    return ring;
}

}  // namespace

WorldBuilder::WorldBuilder(hw::Engine& engine, const WorldContent& content)
    : engine_(engine), content_(content) {}

TilesMaster& WorldBuilder::build() {
    engine_.beginBatch();
    std::vector<City*> cities;
    for (const auto& c : content_.cities)
        cities.push_back(&buildCity(c));

    std::vector<std::vector<Tile*>> roadTiles;
    for (size_t r = 0; r < content_.roads.size(); ++r) {
        const auto& road = content_.roads[r];
        std::vector<Tile*> tiles;
        for (size_t t = 0; t < road.tiles.size(); ++t) {
            auto two = [](size_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
            const std::string name = "R" + two(r) + "_T" + two(t);
            hw::Vec3 place = content_.tileGridOrigin +
                             content_.tileGridStep *
                                 hw::Vec3(static_cast<float>(t), 0.f, -static_cast<float>(r));
            tiles.push_back(&buildTile(name, content_.kinds[road.tiles[t]], place));
        }
        roadTiles.push_back(tiles);
    }

    hw::GameObject& root = engine_.createObject("TilesMaster");
    TilesMaster& tm = root.addComponent<TilesMaster>();
    for (City* c : cities)
        tm.citiesPool.emplace_back(c);
    tm.roads.reserve(content_.roads.size());
    auto cityConnector = [&](const WorldContent::RoadEnd& end) {
        const auto& sides = content_.cities[end.city].sides;
        size_t i = std::find(sides.begin(), sides.end(), end.side) - sides.begin();
        return cities[end.city]->connectors[i];
    };
    for (size_t r = 0; r < content_.roads.size(); ++r) {
        const auto& def = content_.roads[r];
        Road road;
        road.name = def.name;
        road.startCityCon = cityConnector(def.start);
        road.finishCityCon = cityConnector(def.finish);
        for (Tile* t : roadTiles[r]) {
            road.tiles.emplace_back(t);
            tm.tilesPool.emplace_back(t);
        }
        tm.roads.push_back(std::move(road));
        // The neighbours of a city are the cities its roads lead to.
        City* a = cities[def.start.city];
        City* b = cities[def.finish.city];
        if (a != b) {
            if (std::find(a->neighbors.begin(), a->neighbors.end(), b) == a->neighbors.end())
                a->neighbors.emplace_back(b);
            if (std::find(b->neighbors.begin(), b->neighbors.end(), a) == b->neighbors.end())
                b->neighbors.emplace_back(a);
        }
    }
    for (auto& road : tm.roads)
        for (auto& t : road.tiles)
            t->parentRoad = &road;

    hw::GameObject& far = engine_.createObject("GroundBackdrop");
    const float side = 2.f * GroundBackdrop::HalfSize;
    // Fine under the camera, coarser out to the horizon.
    AddMesh(far,
            shared("backdrop",
                   [side] {
                       return hw::MeshFactory::Ground({side, side}, 0.1f, FarGrassColour,
                                                      hw::Surface::Grass, 25.f, 1.4f);
                   }),
            hw::Vec3(1.f));
    far.addComponent<GroundBackdrop>().tm = &tm;
    engine_.endBatch();
    return tm;
}

hw::GameObject& WorldBuilder::part(hw::GameObject& parent, const std::string& name,
                                   const hw::Vec3& local, float heading) {
    hw::GameObject& o = engine_.createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    if (heading != 0.f) o.transform().setLocalRotation(hw::math::Euler(0.f, heading, 0.f));
    return o;
}

Waypoint& WorldBuilder::waypoint(hw::GameObject& parent, const std::string& name,
                                 const hw::Vec3& local, const hw::Vec3& forward, bool manual) {
    hw::GameObject& o = engine_.createObject(name, &parent.transform());
    o.setTag("Node");
    o.transform().setLocalPosition(local);
    o.transform().setLocalRotation(hw::math::LookRotation(forward));
    auto& marker = o.addComponent<hw::SphereCollider>();
    marker.setRadius(WaypointRadius);
    marker.setFilter(hw::CollisionFilter::Marker());  // found by rays, driven through
    Waypoint& w = o.addComponent<Waypoint>();
    w.manual = manual;
    w.possibleNodes.resize(4);
    return w;
}

WorldBuilder::Lane WorldBuilder::lane(hw::GameObject& parent, const std::string& name,
                                      const std::vector<hw::Vec3>& points,
                                      const hw::Vec3& lastForward) {
    Lane out;
    for (size_t i = 0; i < points.size(); ++i) {
        hw::Vec3 forward = i + 1 < points.size() ? points[i + 1] - points[i] : lastForward;
        out.nodes.push_back(&waypoint(parent, name + std::to_string(i), points[i], forward, false));
    }
    return out;
}

Connector& WorldBuilder::connector(hw::GameObject& piece, const std::string& name,
                                   const hw::Vec3& local, float heading, Connector::Types type,
                                   Waypoint& out, Waypoint& in) {
    hw::GameObject& o = part(piece, name, local);
    o.transform().setLocalRotation(hw::math::Euler(0.f, heading, 0.f));
    Connector& c = o.addComponent<Connector>();
    c.type = type;
    // One lane leaves and one enters at each joint, whatever side the pieces meet on.
    c.rightOut = &out;
    c.leftOut = &out;
    c.rightIn = &in;
    c.leftIn = &in;
    return c;
}

void WorldBuilder::groundBox(hw::GameObject& parent, const hw::Vec3& from, const hw::Vec3& to,
                             float width, float overlap) {
    hw::Vec3 along = to - from;
    hw::GameObject& o = engine_.createObject("Surface", &parent.transform());
    o.setTag("Road");
    o.transform().setLocalPosition(0.5f * (from + to));
    o.transform().setLocalRotation(hw::math::LookRotation(along));
    auto& box = o.addComponent<hw::BoxCollider>();
    box.setSize({width, 0.5f, glm::length(along) + 2.f * overlap});
    box.setCenter({0.f, -0.25f, 0.f});
}

void WorldBuilder::station(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                           const hw::Vec3& away, const hw::Vec3& colour) {
    hw::GameObject& o = part(parent, name, local);
    auto& box = o.addComponent<hw::BoxCollider>();
    box.setTrigger(true);
    box.setFilter(TrafficFilter::PlayerVolume());
    box.setSize({8.f, 5.f, 10.f});
    box.setCenter({0.f, 2.5f, 0.f});
    const bool repair = name == "RepairStation";
    o.addComponent<GasRepairStation>().repairStation = repair;
    AddStatic(o, shared("pad", [] { return hw::MeshFactory::Box({8.f, 0.1f, 10.f}); }), colour);

    // A pylon beside the pad, its board across the road so that drivers from both
    // ways read what the station sells and its price.
    const float across = glm::degrees(std::atan2(away.x, away.z)) + 90.f;
    hw::GameObject& pylon = part(o, "Sign", PylonOffset * away, across);
    // The post ends under the board, so that it hides none of the lettering.
    constexpr float PostHeight = PylonBoardHeight - 0.5f * PylonBoardSize.y;
    hw::GameObject& post = part(pylon, "Post", {0.f, 0.5f * PostHeight, 0.f});
    AddSolid(post, {0.4f, PostHeight, 0.4f}, -0.5f * PostHeight);
    AddStatic(post,
              shared("pylonPost",
                     [] {
                         return hw::MeshFactory::Box({0.4f, PostHeight, 0.4f});
                     }),
              hw::Vec3(0.5f));
    hw::GameObject& board = part(pylon, "Board", {0.f, PylonBoardHeight, 0.f});
    AddStatic(board, shared("pylonBoard", [] { return hw::MeshFactory::Box(PylonBoardSize); }),
              colour);
    AddSolid(board, PylonBoardSize, -0.5f * PylonBoardSize.y);
    board.getComponent<hw::MeshRenderer>()->emission = 0.3f;
    auto& sign = pylon.addComponent<StationSign>();
    sign.repairStation = repair;
    // Both faces of the board carry the words, in white on the board's colour.
    auto face = [&](const char* side, float z, float heading) {
        hw::GameObject& f = part(pylon, side, {0.f, PylonBoardHeight, z}, heading);
        auto& words = f.addComponent<hw::SignText>(
            "", hw::Vec2(PylonBoardSize.x - 0.2f, PylonBoardSize.y - 0.2f),
            StationSign::LetterHeight, hw::Vec3(1.f), colour);
        words.glow = 0.8f;
        return hw::Handle<hw::SignText>(&words);
    };
    sign.front = face("Front", -0.17f, 0.f);
    sign.back = face("Back", 0.17f, 180.f);
}

void WorldBuilder::nameSign(hw::GameObject& parent, const std::string& text, const hw::Vec3& local,
                            float heading) {
    const float width = NameBoardWidth(text);
    hw::GameObject& o = part(parent, "NameSign", local, heading);
    for (float side : {-1.f, 1.f}) {
        hw::GameObject& post = part(o, side < 0.f ? "PostLeft" : "PostRight",
                                    {side * (0.5f * width - 0.5f), 0.5f * NameSignHeight, 0.f});
        AddStatic(post,
                  shared("namePost",
                         [] {
                             return hw::MeshFactory::Box({0.2f, NameSignHeight, 0.2f});
                         }),
                  hw::Vec3(0.55f));
        AddSolid(post, {0.2f, NameSignHeight, 0.2f}, -0.5f * NameSignHeight);
    }
    hw::GameObject& board = part(o, "Board", {0.f, NameSignHeight, 0.f});
    AddStatic(board,
              shared("nameBoard" + std::to_string(width),
                     [&] {
                         return hw::MeshFactory::Box({width, 2.f * NameLetterHeight, 0.2f});
                     }),
              NameBoardColour);
    AddSolid(board, {width, 2.f * NameLetterHeight, 0.2f}, -NameLetterHeight);
    board.getComponent<hw::MeshRenderer>()->emission = 0.2f;
    // The name in white on the board's face.
    hw::GameObject& letters = part(o, "Text", {0.f, NameSignHeight, -0.13f});
    letters.addComponent<hw::SignText>(text, hw::Vec2(width - 0.2f, 2.f * NameLetterHeight - 0.2f),
                                       NameLetterHeight, hw::Vec3(1.f), NameBoardColour);
}

void WorldBuilder::fence(hw::GameObject& parent, const hw::Vec3& from, const hw::Vec3& to) {
    const hw::Vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 0.5f) return;
    hw::GameObject& o = engine_.createObject("Fence", &parent.transform());
    o.transform().setLocalPosition(0.5f * (from + to));
    o.transform().setLocalRotation(hw::math::LookRotation(along));
    AddSolid(o, {0.4f, FenceHeight, length});
    AddStatic(o,
              shared("fence" + std::to_string(static_cast<int>(length * 10.f)),
                     [length] {
                         // Two rails on posts.
                         hw::MeshData m;
                         for (float y : {0.55f, 1.15f})
                             m.append(hw::MeshFactory::Box({0.1f, 0.16f, length}),
                                      glm::translate(hw::Mat4(1.f), {0.f, y, 0.f}));
                         const int posts = 1 + static_cast<int>(length / FencePostStep);
                         for (int i = 0; i <= posts; ++i) {
                             const float z =
                                 -0.5f * length + length * static_cast<float>(i) / posts;
                             m.append(hw::MeshFactory::Box({0.2f, FenceHeight, 0.2f}),
                                      glm::translate(hw::Mat4(1.f), {0.f, 0.5f * FenceHeight, z}));
                         }
                         return m;
                     }),
              FenceColour);
}

void WorldBuilder::cityFences(hw::GameObject& parent, const WorldContent::City& def) {
    const float edge = 0.5f * def.size + CityMargin - FenceInset;
    const float gap = 0.5f * FieldWidth;
    for (int side = 0; side < 4; ++side) {
        const float heading = WorldContent::SideHeading(side);
        const hw::Vec3 d = Direction(heading), r = RightOf(heading);
        const bool joined = std::find(def.sides.begin(), def.sides.end(), side) != def.sides.end();
        if (joined) {
            fence(parent, edge * (d - r), edge * d - gap * r);
            fence(parent, edge * d + gap * r, edge * (d + r));
        } else {
            fence(parent, edge * (d - r), edge * (d + r));
        }
    }
}

void WorldBuilder::barrier(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                           float heading) {
    hw::GameObject& o = part(parent, name, local, heading);
    auto& solid = o.addComponent<hw::BoxCollider>();
    solid.setSize({BarrierWidth, BarrierHeight, 0.6f});
    solid.setCenter({0.f, 0.5f * BarrierHeight, 0.f});
    AddStatic(
        o,
        shared("barrier",
               [] {
                   // Red and white boards on posts, the stripes a metre wide.
                   hw::MeshData m;
                   const int stripes = static_cast<int>(BarrierWidth);
                   for (int i = 0; i < stripes; ++i) {
                       const float x = -0.5f * BarrierWidth + static_cast<float>(i) + 0.5f;
                       const hw::Vec3 paint =
                           i % 2 ? hw::Vec3(0.95f) : hw::Vec3(0.85f, 0.1f, 0.08f);
                       for (float y : {0.5f, 1.1f, 1.7f})
                           m.append(hw::MeshFactory::Box({1.f, 0.35f, 0.15f}, paint),
                                    glm::translate(hw::Mat4(1.f), {x, y, 0.f}));
                   }
                   for (float x = -0.5f * BarrierWidth + 0.5f; x < 0.5f * BarrierWidth; x += 3.f)
                       m.append(hw::MeshFactory::Box({0.15f, BarrierHeight, 0.3f}, hw::Vec3(0.4f)),
                                glm::translate(hw::Mat4(1.f), {x, 0.5f * BarrierHeight, 0.2f}));
                   return m;
               }),
        hw::Vec3(1.f));
}

City& WorldBuilder::buildCity(const WorldContent::City& def) {
    hw::GameObject& root = engine_.createObject(def.name);
    root.transform().setPosition(def.place);
    root.addComponent<hw::StaticBatch>();
    const CityParts parts = cityParts(root, def);
    const CityLanes lanes = crossOfStreets(parts, def);
    std::vector<hw::Handle<Connector>> connectors = cityConnectors(root, def, lanes);
    hw::GameObject& spawn =
        part(root, "SpawnPoint", {def.spawn.x, WaypointHeight, def.spawn.y}, def.spawn.z);
    std::vector<hw::Handle<MissionPoint>> points = missionPoints(*parts.props, def);
    cityStations(*parts.props, def);
    cityFences(*parts.props, def);
    streetLamps(*parts.props, def);
    hw::GameObject& blockPlace = part(root, "BlockPlace", {0.f, 0.f, 0.f});
    cityTrigger(root, def);

    // Added after its children, so that their lanes link before the city hides itself.
    City& city = root.addComponent<City>();
    city.location = def.location;
    city.connectors = std::move(connectors);
    city.spawnPoint = &spawn;
    city.missionPoints = std::move(points);
    for (auto& mp : city.missionPoints)
        mp->city = &city;
    // The lanes hide with the rest, so a parked piece leaves nothing in the physics world.
    city.meshes = {parts.ground, parts.streets, parts.props, parts.lanes};
    city.cityBlockPrefab = cityBlock(def);
    city.cityBlockTransform = &blockPlace;
    return city;
}

WorldBuilder::CityParts WorldBuilder::cityParts(hw::GameObject& root,
                                                const WorldContent::City& def) {
    // The square is drawn 2 cm under the streets' verges, which lie at the city's height,
    // so that the two never fight for the same pixels.
    hw::GameObject& ground = part(root, "Ground", {0.f, -0.12f, 0.f});
    AddStatic(ground,
              shared("ground" + std::to_string(def.size),
                     [&] {
                         hw::MeshData m;
                         m.append(hw::MeshFactory::Ground({def.size, def.size}, 0.2f, GrassColour,
                                                          hw::Surface::Grass, GroundStep),
                                  glm::translate(hw::Mat4(1.f), {0.f, 0.1f, 0.f}));
                         return m;
                     }),
              hw::Vec3(1.f));
    // One floor under the square and the margin around it, its top at the city's height;
    // the margin is drawn as a ring lower still, under the verges and fields of the roads
    // that cross it.
    auto& floor = ground.addComponent<hw::BoxCollider>();
    const float across = def.size + 2.f * CityMargin;
    floor.setSize({across, 1.f, across});
    floor.setCenter({0.f, -0.38f, 0.f});
    ground.setTag("Road");
    hw::GameObject& margin = part(ground, "Margin", {0.f, -0.04f, 0.f});
    AddStatic(margin,
              shared("margin" + std::to_string(def.size), [&] { return MarginRing(def.size); }),
              hw::Vec3(1.f));
    CityParts parts;
    parts.ground = &ground;
    parts.streets = &part(root, "Streets", {0.f, 0.02f, 0.f});
    parts.props = &part(root, "Props", {0.f, 0.f, 0.f});
    parts.lanes = &part(root, "Lanes", {0.f, 0.f, 0.f});
    return parts;
}

WorldBuilder::CityLanes WorldBuilder::crossOfStreets(const CityParts& parts,
                                                     const WorldContent::City& def) {
    // A cross of streets; each arm has a lane out to the edge and one in to the crossing.
    const float half = 0.5f * def.size;
    const auto& lanes = content_.lanes;
    CityLanes arms{std::vector<Lane>(4), std::vector<Lane>(4)};
    const auto stations = Stations(CrossingRadius, half - EdgeGap, lanes.spacing);
    auto inward = Staggered(stations);
    std::reverse(inward.begin(), inward.end());
    for (int side = 0; side < 4; ++side) {
        const float heading = WorldContent::SideHeading(side);
        const hw::Vec3 d = Direction(heading), r = RightOf(heading);
        const std::string arm = WorldContent::SideNames[side];
        AddStatic(*parts.streets,
                  shared("street" + std::to_string(def.size) + arm,
                         [&] {
                             return hw::MeshFactory::RoadRibbon({hw::Vec3(0.f), half * d});
                         }),
                  hw::Vec3(1.f));
        std::vector<hw::Vec3> outPts, inPts;
        for (float t : stations)
            outPts.push_back(t * d + lanes.laneOffset * r + hw::Vec3(0.f, WaypointHeight, 0.f));
        for (float t : inward)
            inPts.push_back(t * d - lanes.laneOffset * r + hw::Vec3(0.f, WaypointHeight, 0.f));
        arms.out[side] = lane(*parts.lanes, arm + "_Out", outPts, d);
        arms.in[side] = lane(*parts.lanes, arm + "_In", inPts, -d);
        Waypoint& stop = *arms.in[side].nodes.back();
        stop.manual = true;
        // A traffic light for the lane coming in, on its right beside the stop line and
        // beyond the verge, out of the corner that a truck turning at the crossing sweeps.
        hw::GameObject& light = part(*parts.props, "Light_" + arm,
                                     (CrossingRadius + 6.f) * d - (0.5f * RoadWidth + 2.f) * r);
        light
            .addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Cylinder,
                                            hw::Vec3(0.3f, 5.f, 0.3f), hw::Vec3(0.2f))
            .isStatic = true;
        AddSolid(light, {0.3f, 5.f, 0.3f}, -2.5f);  // the pole, centred as it is drawn
        // A signal's lamp casts a faint glow of its colour around the pole, not a pool of
        // light that would show on the grass by day.
        light.addComponent<hw::LightSource>(hw::LightSource::Type::Point, hw::Vec3(1.f, 0.f, 0.f),
                                            0.7f, 8.f);
        // The north and south arms start red, east and west green, so that the
        // two directions through the crossing take turns.
        light.addComponent<TrafficLight>().redLight = side % 2 == 0;
        stop.trafficNode = true;
        stop.trafficLight = &light;
        const bool joined = std::find(def.sides.begin(), def.sides.end(), side) != def.sides.end();
        if (!joined) {
            // A street without a road ends in a turn back to the crossing, and at a
            // barrier for those who drive on.
            Waypoint& end = *arms.out[side].nodes.back();
            end.manual = true;
            end.possibleNodes = {&arms.in[side].nodes.front()->gameObject()};
            barrier(*parts.props, "Barrier_" + arm, (half + BarrierBeyond) * d, heading);
        } else {
            // The city's name for those who come in by the road, on their right beyond
            // the verge.
            const float beside = 0.5f * RoadWidth + 1.5f + 0.5f * NameBoardWidth(def.name);
            nameSign(*parts.props, def.name, (half - NameSignInset) * d - beside * r,
                     heading + 180.f);
        }
    }
    for (int side = 0; side < 4; ++side) {
        // Straight on, right, left: the arms opposite, clockwise-before and after.
        Waypoint& stop = *arms.in[side].nodes.back();
        stop.possibleNodes = {&arms.out[(side + 2) % 4].nodes.front()->gameObject(),
                              &arms.out[(side + 3) % 4].nodes.front()->gameObject(),
                              &arms.out[(side + 1) % 4].nodes.front()->gameObject()};
    }
    return arms;
}

std::vector<hw::Handle<Connector>> WorldBuilder::cityConnectors(hw::GameObject& root,
                                                                const WorldContent::City& def,
                                                                const CityLanes& lanes) {
    const float half = 0.5f * def.size;
    std::vector<hw::Handle<Connector>> connectors;
    for (int side : def.sides) {
        const float heading = WorldContent::SideHeading(side);
        connectors.emplace_back(
            &connector(root, std::string("Con_") + WorldContent::SideNames[side],
                       half * Direction(heading), heading, Connector::Types::CITY,
                       *lanes.out[side].nodes.back(), *lanes.in[side].nodes.front()));
    }
    return connectors;
}

std::vector<hw::Handle<MissionPoint>> WorldBuilder::missionPoints(hw::GameObject& props,
                                                                  const WorldContent::City& def) {
    std::vector<hw::Handle<MissionPoint>> points;
    for (size_t i = 0; i < def.missionPoints.size(); ++i) {
        const hw::Vec2 p = def.missionPoints[i];
        hw::GameObject& o = part(props, "MissionPoint" + std::to_string(i), {p.x, 0.f, p.y});
        auto& box = o.addComponent<hw::BoxCollider>();
        box.setTrigger(true);
        box.setFilter(TrafficFilter::PlayerVolume());
        box.setSize({6.f, 4.f, 6.f});
        box.setCenter({0.f, 2.f, 0.f});
        o.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Cylinder,
                                         hw::Vec3(5.f, 0.1f, 5.f), hw::Vec3(1.f, 0.8f, 0.1f))
            .emission = 0.6f;
        // "GET JOB" on a board over the point, turned to the camera.
        hw::GameObject& label = part(o, "GetJobText", {0.f, 5.f, 0.f});
        hw::GameObject& board = part(label, "Board", {0.f, 0.f, 0.06f});
        AddMesh(board,
                shared("jobBoard",
                       [] {
                           return hw::MeshFactory::Box(
                               {hw::Lettering::Width(JobLabel, JobLetterHeight) + 0.8f,
                                2.2f * JobLetterHeight, 0.1f});
                       }),
                JobBoardColour);
        board.getComponent<hw::MeshRenderer>()->emission = 0.5f;
        hw::GameObject& letters = part(label, "Text", {0.f, 0.f, -0.02f});
        letters.addComponent<hw::SignText>(
            JobLabel,
            hw::Vec2(hw::Lettering::Width(JobLabel, JobLetterHeight) + 0.6f,
                     2.2f * JobLetterHeight - 0.2f),
            JobLetterHeight, hw::Vec3(1.f), JobBoardColour);
        label.addComponent<GetJobText>();
        label.addComponent<FaceCamera>();
        auto& mp = o.addComponent<MissionPoint>();
        mp.getjobText = &label;
        points.emplace_back(&mp);
    }
    return points;
}

void WorldBuilder::cityStations(hw::GameObject& props, const WorldContent::City& def) {
    // A station stands beside the nearer of the two streets through the centre.
    auto away = [](hw::Vec2 p) {
        return std::abs(p.x) < std::abs(p.y) ? hw::Vec3(p.x < 0.f ? -1.f : 1.f, 0.f, 0.f)
                                             : hw::Vec3(0.f, 0.f, p.y < 0.f ? -1.f : 1.f);
    };
    station(props, "FuelStation", {def.fuel.x, 0.f, def.fuel.y}, away(def.fuel), FuelColour);
    station(props, "RepairStation", {def.repair.x, 0.f, def.repair.y}, away(def.repair),
            RepairColour);
}

void WorldBuilder::streetLamps(hw::GameObject& props, const WorldContent::City& def) {
    constexpr float Height = 7.f;    // of the pole
    constexpr float First = 24.f;    // from the crossing, past its traffic lights
    constexpr float Spacing = 28.f;  // between lamps along a street
    constexpr float Clear = 24.f;    // from a mission point or station, clear of the way in
    const float half = 0.5f * def.size;
    const float beside = 0.5f * RoadWidth + 0.7f;  // just past the verge
    hw::GameObject& group = part(props, "StreetLamps", hw::Vec3(0.f));
    auto& lamps = group.addComponent<StreetLamps>();
    std::vector<hw::Vec2> taken = def.missionPoints;
    taken.push_back({def.fuel.x, def.fuel.y});
    taken.push_back({def.repair.x, def.repair.y});
    int n = 0;
    for (int side = 0; side < 4; ++side) {
        const float heading = WorldContent::SideHeading(side);
        const hw::Vec3 d = Direction(heading), r = RightOf(heading);
        // Short of the street's end, where a name sign or a barrier stands.
        for (float t = First; t < half - NameSignInset - 8.f; t += Spacing)
            for (float s : {-1.f, 1.f}) {
                const hw::Vec3 at = t * d + s * beside * r;
                bool clear = true;
                for (const hw::Vec2& p : taken)
                    clear = clear && glm::length(hw::Vec2(at.x, at.z) - p) >= Clear;
                if (!clear) continue;
                // The arm over the street, towards its middle.
                hw::GameObject& post =
                    part(group, "Lamp" + std::to_string(n++), at, heading - s * 90.f);
                AddSolid(post, {0.25f, Height, 0.25f});
                hw::GameObject& pole = part(post, "Pole", {0.f, 0.5f * Height, 0.f});
                pole.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Cylinder,
                                                    hw::Vec3(0.18f, Height, 0.18f),
                                                    hw::Vec3(0.32f));
                part(post, "Arm", {0.f, Height - 0.05f, 0.65f})
                    .addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box,
                                                    hw::Vec3(0.1f, 0.1f, 1.4f), hw::Vec3(0.32f));
                hw::GameObject& head = part(post, "Head", {0.f, Height - 0.16f, 1.25f});
                lamps.heads.emplace_back(&head.addComponent<hw::MeshRenderer>(
                    hw::MeshRenderer::Shape::Box, hw::Vec3(0.35f, 0.12f, 0.6f),
                    hw::Vec3(1.f, 0.92f, 0.7f)));
                // Its light pools on the street below.
                hw::GameObject& bulb = part(head, "Light", {0.f, -0.1f, 0.f});
                bulb.transform().setLocalRotation(hw::math::Euler(90.f, 0.f, 0.f));
                auto& light = bulb.addComponent<hw::LightSource>(
                    hw::LightSource::Type::Spot, hw::Vec3(1.f, 0.85f, 0.6f), 1.6f, 13.f);
                light.spotAngle = 130.f;
                lamps.lights.emplace_back(&light);
            }
    }
}

void WorldBuilder::cityTrigger(hw::GameObject& root, const WorldContent::City& def) {
    auto& trigger = root.addComponent<hw::BoxCollider>();
    trigger.setTrigger(true);
    trigger.setFilter(TrafficFilter::PlayerVolume());
    const float inner = 2.f * (0.5f * def.size - content_.lanes.triggerInset);
    trigger.setSize({inner, 30.f, inner});
    trigger.setCenter({0.f, 10.f, 0.f});
}

hw::Template WorldBuilder::cityBlock(const WorldContent::City& def) {
    const float half = 0.5f * def.size;
    std::vector<Placed> parts;
    const int seed = static_cast<int>(def.location);
    int n = 0;
    for (int qx : {-1, 1})
        for (int qz : {-1, 1})
            for (float a = 36.f; a + 12.f < half; a += 22.f)
                for (float b = 36.f; b + 12.f < half; b += 22.f) {
                    const int v = (seed * 7 + n++ * 13) % 6;
                    const float height = 9.f + 6.f * static_cast<float>(v);
                    const hw::Vec3 size(14.f + static_cast<float>(v % 3) * 2.f, height,
                                        14.f + static_cast<float>((v + 1) % 3) * 2.f);
                    const hw::Vec3 wall = def.colour * (0.8f + 0.04f * static_cast<float>(v));
                    auto mesh = shared("building" + std::to_string(v), [&] {
                        return hw::MeshFactory::Building(size, hw::Vec3(1.f));
                    });
                    parts.push_back({mesh, {qx * a, 0.f, qz * b}, 0.f, wall, BuildingSolid(size)});
                }
    return BlockOf(def.name + "Block", std::move(parts));
}

Tile& WorldBuilder::buildTile(const std::string& name, const WorldContent::TileKind& kind,
                              const hw::Vec3& place) {
    const TilePath path(kind);
    const float length = kind.length;
    const auto& lanes = content_.lanes;
    hw::GameObject& root = engine_.createObject(name);
    root.transform().setPosition(place);
    root.addComponent<hw::StaticBatch>();

    const bool bends = kind.turn != 0.f || kind.rise != 0.f;
    const int steps = bends ? 12 : 1;
    hw::GameObject& road = part(root, "Road", {0.f, 0.02f, 0.f});
    AddStatic(road,
              shared("road_" + kind.name,
                     [&] {
                         hw::MeshFactory::RoadStyle style;
                         // Drawn a little short of the solid edge, whose chords cut the outside of
                         // a bend.
                         style.field = 0.5f * (FieldWidth - RoadWidth) - 0.5f;
                         style.grass = GrassColour;
                         return hw::MeshFactory::RoadRibbon(path.centreLine(0.f, length, steps),
                                                            style);
                     }),
              hw::Vec3(1.f));
    // The drivable surface, under the road and its fields: one box on a straight, a few
    // chords on a flat curve (each long enough to close the wedge on the outside of its
    // bend at the fields' edge), and the ribbon's own chords on a climb, so that the
    // wheels stay level with the ground drawn.
    const int surfaces = kind.rise != 0.f ? steps : kind.turn != 0.f ? CurveSurfaces : 1;
    const float bend = glm::radians(std::abs(kind.turn)) / static_cast<float>(surfaces);
    const float overlap = SurfaceOverlap + 0.5f * FieldWidth * std::tan(0.5f * bend);
    const auto centre = path.centreLine(0.f, length, surfaces);
    for (size_t i = 0; i + 1 < centre.size(); ++i) {
        groundBox(road, centre[i], centre[i + 1], FieldWidth, overlap);
        const hw::Vec3 dir = glm::normalize(centre[i + 1] - centre[i]);
        const hw::Vec3 side = glm::normalize(glm::cross(hw::Vec3(0.f, 1.f, 0.f), dir)) *
                              (0.5f * FieldWidth - FenceInset);
        for (float s : {-1.f, 1.f})
            fence(road, centre[i] - overlap * dir + s * side,
                  centre[i + 1] + overlap * dir + s * side);
    }
    std::vector<hw::Handle<hw::GameObject>> meshes{&road};
    if (kind.decor == "station") {
        hw::GameObject& props = part(root, "Props", {0.f, 0.f, 0.f});
        for (auto [name, at, colour] :
             {std::tuple{"FuelStation", length / 3.f, FuelColour},
              std::tuple{"RepairStation", 2.f * length / 3.f, RepairColour}})
            station(props, name, path.point(at, 13.f), RightOf(path.heading(at)), colour);
        meshes.emplace_back(&props);
    }

    // Right-hand traffic: the lane toward the finish city on the right, the other
    // one staggered beside it.
    hw::GameObject& lanesRoot = part(root, "Lanes", {0.f, 0.f, 0.f});
    const auto ahead = Stations(EdgeGap, length - EdgeGap, lanes.spacing);
    auto back = Staggered(ahead);
    std::reverse(back.begin(), back.end());
    std::vector<hw::Vec3> fwdPts, backPts;
    for (float s : ahead)
        fwdPts.push_back(path.point(s, lanes.laneOffset, WaypointHeight));
    for (float s : back)
        backPts.push_back(path.point(s, -lanes.laneOffset, WaypointHeight));
    Lane forward = lane(lanesRoot, "Fwd", fwdPts, Direction(path.heading(length)));
    Lane backward = lane(lanesRoot, "Back", backPts, -Direction(0.f));
    // The lanes hide with the rest, so a parked piece leaves nothing in the physics world.
    meshes.emplace_back(&lanesRoot);

    Connector& rear = connector(root, "Rear", hw::Vec3(0.f), 0.f, Connector::Types::REAR,
                                *backward.nodes.back(), *forward.nodes.front());
    Connector& front =
        connector(root, "Front", path.centre(length), kind.turn, Connector::Types::FRONT,
                  *forward.nodes.back(), *backward.nodes.front());
    hw::GameObject& blockPlace = part(root, "BlockPlace", {0.f, 0.f, 0.f});

    // The volume stops short of both joints, so that joined tiles never share space.
    hw::Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& s : Stations(lanes.triggerInset, length - lanes.triggerInset, 2.f))
        for (float side : {-lanes.triggerHalfWidth, lanes.triggerHalfWidth}) {
            hw::Vec3 p = path.point(s, side);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    // Keep every corner of the box behind both joint planes by the inset, so that the
    // volume of a neighbour (which keeps ahead of the same plane) never meets it.
    lo.z = std::max(lo.z, lanes.triggerInset);
    const hw::Vec3 f = path.centre(length), dir = Direction(kind.turn);
    for (float x : {lo.x, hi.x})
        hi.z = std::min(hi.z, f.z + (-lanes.triggerInset - (x - f.x) * dir.x) / dir.z);
    auto& trigger = root.addComponent<hw::BoxCollider>();
    trigger.setTrigger(true);
    trigger.setFilter(TrafficFilter::PlayerVolume());
    trigger.setSize({hi.x - lo.x, hi.y - lo.y + 12.f, hi.z - lo.z});
    trigger.setCenter({0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y) + 4.f, 0.5f * (lo.z + hi.z)});

    Tile& tile = root.addComponent<Tile>();
    tile.frontCon = &front;
    tile.rearCon = &rear;
    tile.meshes = std::move(meshes);
    tile.cityBlockPrefab = tileBlock(kind);
    tile.cityBlockTransform = &blockPlace;
    tile.speedLimit = kind.speedLimit;
    return tile;
}

hw::Template WorldBuilder::tileBlock(const WorldContent::TileKind& kind) {
    const TilePath path(kind);
    std::vector<Placed> parts;
    auto tree = shared("tree", [] { return hw::MeshFactory::Tree(TreeHeight); });
    const hw::Vec3 house(9.f, 6.f, 8.f);  // across the road, high, along it
    const int count = 4;
    for (int i = 0; i < count; ++i) {
        const float s = kind.length * (static_cast<float>(i) + 0.5f) / count;
        for (float side : {-1.f, 1.f}) {
            if (kind.decor == "station" && side > 0.f) continue;
            // A truck going straight on at either end of a bend leaves the road across
            // its outer side: the trees there at the bend's ends stand further out, clear
            // of its way.
            const bool outerEnd = side * kind.turn < 0.f && (i == 0 || i == count - 1);
            const float offset = kind.decor == "village" && i % 2 == 0
                                     ? 17.f
                                     : 12.f + 2.f * (i % 2) + (outerEnd ? 8.f : 0.f);
            if (kind.decor == "village" && i % 2 == 0) {
                auto mesh = shared("house", [&] {
                    return hw::MeshFactory::Building(house, hw::Vec3(0.85f, 0.78f, 0.66f));
                });
                parts.push_back({mesh, path.point(s, side * offset), path.heading(s), hw::Vec3(1.f),
                                 BuildingSolid(house)});
            } else {
                parts.push_back(
                    {tree, path.point(s, side * offset), 0.f, hw::Vec3(1.f), TreeSolid(), false});
            }
        }
    }
    return BlockOf(kind.name + "Block", std::move(parts));
}

}  // namespace haulway
