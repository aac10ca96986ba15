#include "game/speed/SpeedZoneBuilder.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/content/WorldContent.h"
#include "game/save/DataContainer.h"
#include "game/speed/SpeedLimitTrigger.h"
#include "game/traffic/TrafficFilter.h"
#include "game/world/City.h"
#include "game/world/Road.h"
#include "game/world/Tile.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

constexpr float ZoneHeight = 6.f;

// A zone's trigger box under `piece`, centred at `local` on the ground, with a
// flat coloured patch so that the player sees where it is. It is shown and hidden with
// the piece's meshes (`shown`): a hidden piece is parked at the origin, where the shown
// one may stand, and its zone would lie there on the street and set off the limit.
void Zone(hw::GameObject& piece, std::vector<hw::Handle<hw::GameObject>>& shown,
          const std::string& name, const hw::Vec3& local, const hw::Quat& rotation,
          const hw::Vec2& size, const hw::Vec3& colour) {
    hw::GameObject& o = piece.engine().createObject(name, &piece.transform());
    shown.emplace_back(&o);
    o.transform().setLocalPosition(local);
    o.transform().setLocalRotation(rotation);
    auto& box = o.addComponent<hw::BoxCollider>();
    box.setTrigger(true);
    box.setFilter(TrafficFilter::PlayerVolume());
    box.setSize({size.x, ZoneHeight, size.y});
    box.setCenter({0.f, ZoneHeight / 2.f, 0.f});
    o.addComponent<SpeedLimitTrigger>();
    hw::GameObject& patch = piece.engine().createObject("Patch", &o.transform());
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
    for (Road& r : tm.roads)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

void BuildSpeedZones(TilesMaster& tm, const WorldContent& content) {
    const hw::Vec3 school{0.95f, 0.8f, 0.1f}, works{1.f, 0.45f, 0.05f};
    for (const WorldContent::SchoolZone& z : content.schoolZones) {
        City* city = CityNamed(tm, z.city);
        if (!city) continue;  // the world was built from other content
        Zone(city->gameObject(), city->meshes, "SchoolZone", {z.at.x, 0.f, z.at.y},
             hw::math::Identity(), z.size, school);
    }
    for (const WorldContent::RoadWorks& z : content.works) {
        Road* road = RoadNamed(tm, z.road);
        if (!road || z.tile >= static_cast<int>(road->tiles.size()) ||
            !road->tiles[static_cast<size_t>(z.tile)])
            continue;
        Tile& tile = *road->tiles[static_cast<size_t>(z.tile)];
        const hw::BoxCollider* volume = tile.trigger();
        if (!volume) continue;
        // The works cover the middle share of the tile's own volume, so that the
        // tile's entry (highway rules) comes first and the works' entry wins.
        const hw::Vec3 size = volume->size();
        Zone(tile.gameObject(), tile.meshes, "RoadWorks",
             volume->center() * hw::Vec3(1.f, 0.f, 1.f), hw::math::Identity(),
             {size.x, size.z * z.share}, works);
    }
}

}  // namespace haulway
