/*
 * Places the player's marker from the active city or, failing that, from the active tile's
 * position in its road's list. With neither, the marker stays where it was, and a city without a
 * map point counts as the origin.
 */
#include "game/map/MapMaster.h"

namespace haulway {
namespace {

hw::Vec3 MapPlace(const City* city) {
    return city && city->mapPoint ? city->mapPoint->transform().localPosition() : hw::Vec3(0.f);
}

}  // namespace

void MapMaster::Start() {
    tm = TilesMaster::instance;
}

void MapMaster::Update() {
    if (!tm || !playerMark) return;
    hw::Transform& mark = playerMark->transform();
    if (tm->activeCity) {
        mark.setLocalPosition(MapPlace(tm->activeCity.get()));
        return;
    }
    if (!tm->activeTile || !tm->activeTile->parentRoad) return;
    const Road& road = *tm->activeTile->parentRoad;
    const float length = static_cast<float>(road.tiles.size());
    float a = 0.f;
    for (size_t i = 0; i < road.tiles.size(); ++i)
        if (road.tiles[i].get() == tm->activeTile.get()) a = static_cast<float>(i + 1);
    const hw::Vec3 s = MapPlace(road.startCity());
    const hw::Vec3 f = MapPlace(road.finishCity());
    // Dividing by length + 1 keeps listed tiles off both cities: of 3 tiles, the first gives k =
    // 0.75, a quarter of the way from start to finish.
    const float k = 1.f - a / (length + 1.f);
    mark.setLocalPosition(k * (s - f) + f);
}

const hw::ExposedType& MapMaster::Exposed() {
    static const auto table = hw::Exposure<MapMaster>("MapMaster")
                                  .field("playerMark", &MapMaster::playerMark)
                                  .field("tm", &MapMaster::tm);
    return table;
}

}  // namespace haulway
