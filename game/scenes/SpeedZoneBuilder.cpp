/*
 * Places school zones in cities and road works on highway tiles, as listed in a content file. Each
 * entry is matched by name to a piece that the tiles master already holds, so its cities and roads
 * must be filled in before BuildSpeedZones runs. A zone becomes a child of its piece and so moves
 * with it. Bad entries are logged and skipped one by one, and an unreadable file means no zones,
 * but neither stops the scene.
 */
#include "game/scenes/SpeedZoneBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/Scripts/SpeedLimitTrigger.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/Utilities/ContentFile.h"
#include "game/Source/WorldMaster/City.h"
#include "game/Source/WorldMaster/Road.h"
#include "game/Source/WorldMaster/Tile.h"
#include "game/Source/WorldMaster/TilesMaster.h"

namespace haulway {
namespace {

constexpr float ZoneHeight = 6.f;

// A zone's trigger box under `piece`, centred at `local` on the ground, with a
// flat coloured patch so that the player sees where it is.
void Zone(hw::GameObject& piece, const std::string& name, const hw::Vec3& local,
          const hw::Quat& rotation, const hw::Vec2& size, const hw::Vec3& colour) {
    hw::GameObject& o = piece.engine().createObject(name, &piece.transform());
    o.transform().setLocalPosition(local);
    o.transform().setLocalRotation(rotation);
    auto& box = o.addComponent<hw::BoxCollider>();
    box.setTrigger(true);
    box.setSize({size.x, ZoneHeight, size.y});
    // The box is centred on its own middle, so raising it by half its height makes it reach from
    // the ground at 0 up to 6.
    box.setCenter({0.f, ZoneHeight / 2.f, 0.f});
    o.addComponent<SpeedLimitTrigger>();
    hw::GameObject& patch = piece.engine().createObject("Patch", &o.transform());
    // The patch is 0.02 thick and centred at 0.03, so it spans 0.02 to 0.04 and does not flicker
    // against the ground.
    patch.transform().setLocalPosition({0.f, 0.03f, 0.f});
    patch.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box,
                                         hw::Vec3(size.x, 0.02f, size.y), colour);
}

City* CityNamed(TilesMaster& tm, const std::string& name) {
    for (auto& c : tm.citiesPool)
        if (c && DataContainer::LocationName(c->location) == name) return c.get();
    return nullptr;
}

Road* RoadNamed(TilesMaster& tm, const std::string& name) {
    // The result points into `roads` itself, so it is valid only while that list is not changed.
    for (Road& r : tm.roads)
        if (r.name == name) return &r;
    return nullptr;
}

// A missing key, a short array or a value that is not a number throws, and the caller's catch then
// drops that one entry.
hw::Vec2 Pair(const hw::Json& j, const char* key) {
    const hw::Json& v = j.at(key);
    return {v.at(0).get<float>(), v.at(1).get<float>()};
}

}  // namespace

void BuildSpeedZones(TilesMaster& tm) {
    const std::string file = "world/zones.json";
    hw::Json zones;
    try {
        zones = ContentFile::Load(file);
    } catch (const ContentError& e) {
        hw::Log::Error(std::string("SpeedZones: ") + e.what() + "; no zones are placed");
        return;
    }
    const hw::Vec3 school{0.95f, 0.8f, 0.1f}, works{1.f, 0.45f, 0.05f};
    // Stands in for a missing list, so a file with only one kind of zone is valid.
    const hw::Json empty = hw::Json::array();
    for (const hw::Json& z : zones.value("schoolZones", empty)) {
        // The try is inside the loop so that one bad entry does not cost the rest. Both pairs are
        // read before Zone is called, so a malformed entry leaves no half-made object.
        try {
            const std::string name = z.at("city").get<std::string>();
            City* city = CityNamed(tm, name);
            if (!city) {
                hw::Log::Warning(file + ": no city '" + name + "'; its school zone is skipped");
                continue;
            }
            const hw::Vec2 at = Pair(z, "at");
            Zone(city->gameObject(), "SchoolZone", {at.x, 0.f, at.y}, hw::math::Identity(),
                 Pair(z, "size"), school);
        } catch (const hw::Json::exception& e) {
            hw::Log::Warning(file + ": a school zone is skipped: " + e.what());
        }
    }
    for (const hw::Json& z : zones.value("works", empty)) {
        try {
            const std::string name = z.at("road").get<std::string>();
            const int index = z.at("tile").get<int>();
            Road* road = RoadNamed(tm, name);
            // The order matters: the road is tested before its tiles are read, and the index is
            // checked against both ends before it is used. A slot in range may still be empty.
            if (!road || index < 0 || index >= static_cast<int>(road->tiles.size()) ||
                !road->tiles[static_cast<size_t>(index)]) {
                hw::Log::Warning(file + ": no tile " + std::to_string(index) + " on road '" + name +
                                 "'; its works are skipped");
                continue;
            }
            Tile& tile = *road->tiles[static_cast<size_t>(index)];
            const hw::BoxCollider* volume = tile.trigger();
            if (!volume) continue;
            // The works cover the middle share of the tile's own volume, so that the
            // tile's entry (highway rules) comes first and the works' entry wins.
            const float share = z.value("share", 0.5f);
            // With a volume 200 long and a share of 0.5, the works are 100 long and leave 50 free
            // at either end. Width stays whole, and the centre's height is zeroed because Zone
            // expects a point on the ground.
            const hw::Vec3 size = volume->size();
            Zone(tile.gameObject(), "RoadWorks", volume->center() * hw::Vec3(1.f, 0.f, 1.f),
                 hw::math::Identity(), {size.x, size.z * share}, works);
        } catch (const hw::Json::exception& e) {
            hw::Log::Warning(file + ": road works are skipped: " + e.what());
        }
    }
}

}  // namespace haulway
