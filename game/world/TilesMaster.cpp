/*
 * Decides which pieces of the world are shown around the truck. Initialize starts the drive in a
 * saved place or a city; after that, entering a city shows the end tiles of its roads, and
 * entering an end tile shows the city there and the whole road. With FarTiles::Spread, that work
 * is divided over frames: ShowRoad lays out the near tiles, and Update continues with the far ones
 * before hiding the old ones in `hiding_`. `activeCity` and `activeTile` record where the truck is
 * and feed the save and the background sound.
 */
#include "game/world/TilesMaster.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/base/GameEvents.h"
#include "game/save/DataContainer.h"

namespace haulway {

RegisteredInstance<TilesMaster> TilesMaster::instance;

namespace {

// Parks a hidden piece at the origin; a piece already there is left untouched so
// that the physics world has nothing to move. Pieces are hidden before they are
// parked, so that their dormant colliders do not hear of the move.
void Park(hw::Transform& t) {
    if (t.position() == hw::Vec3(0.f) && t.rotation() == hw::math::Identity()) return;
    t.setPositionAndRotation(hw::Vec3(0.f), hw::math::Identity());
}

template <class T>
int IndexIn(const std::vector<hw::Handle<T>>& pool, const T* piece) {
    // Tested first, because an empty handle in the pool would otherwise match a null piece.
    if (!piece) return -1;
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].get() == piece) return static_cast<int>(i);
    return -1;
}

}  // namespace

void TilesMaster::singleton() {
    // Only the object whose claim succeeds offers the world index to others.
    if (instance.claim(*this)) engine().services().provide<WorldIndex>(*this, *this);
}

void TilesMaster::Update() {
    int budget = TilesPerFrame;
    if (layout_.pending() && !layoutStarted_) {
        layout_.advance(TilesPerFrame);
        // Laying out goes before hiding: while a layout is pending, its tiles use up the frame's
        // budget and the old tiles stay shown.
        budget = 0;
    }
    // ShowRoad has already laid out the near tiles when the flag is set, so this one Update
    // neither lays out nor hides any.
    if (!layoutStarted_) hideWaiting(budget);
    layoutStarted_ = false;
    // Tried again each frame until it succeeds.
    if (!init) Initialize();
    if (init) playBackground();
}

void TilesMaster::Initialize() {
    if (citiesPool.empty() || !citiesPool.front()) return;
    City* start = citiesPool.front().get();
    // Assumed true, then withdrawn if any piece is still active: pieces hide themselves in their
    // Start, and loading before that would have them hide the starting place again.
    init = true;
    const DataContainer* dc = DataContainer::Of(engine());
    for (auto& city : citiesPool) {
        if (!city) continue;
        if (city->active) init = false;
        // The first city of the pool remains the start when none has the chosen location; among
        // several that match, the last one wins.
        if (dc && city->location == dc->location) start = city.get();
    }
    for (auto& tile : tilesPool)
        if (tile && tile->active) init = false;
    if (init) LoadTilesData(*start);
}

void TilesMaster::LoadTilesData(City& startLocation) {
    const DataContainer* dc = DataContainer::Of(engine());
    savedPieceShown_ = dc && dc->loadGame && loadSaved();
    // A save that was refused falls through to the starting city.
    if (savedPieceShown_) return;
    // Only the city itself is shown here; its roads appear when the truck enters its trigger
    // volume.
    startLocation.Activate();
    activeCity = &startLocation;
}

void TilesMaster::JumpTo(City& city) {
    layout_.finish();
    ResetTiles(nullptr);
    // The city jumped to keeps its position, and the rest of the world is laid out around it.
    ResetCities(&city);
    if (!city.active) city.Activate();
    ShowCityNeighbors(city);
}

void TilesMaster::JumpTo(Tile& tile) {
    Road* road = tile.parentRoad;
    City* start = road ? road->startCity() : nullptr;
    if (!start || road->tiles.empty()) return;
    // The jump leads to the start of the tile's road, not to the tile itself. The city must come
    // first, so that the first tile stands against it before ShowRoad lays the others out from
    // that tile.
    JumpTo(*start);
    ShowRoad(*road->tiles.front());
}

bool TilesMaster::loadSaved() {
    const TilesSavedData& tsd = DataContainer::Of(engine())->tsd;
    const int n = static_cast<int>(tsd.city ? citiesPool.size() : tilesPool.size());
    // The index is checked against the pool it belongs to, and the road only for a tile: with 12
    // tiles, index 11 is accepted and 12 refused.
    if (!tsd.wellFormed() || tsd.index < 0 || tsd.index >= n ||
        (!tsd.city && (tsd.roadInd < 0 || tsd.roadInd >= static_cast<int>(roads.size())))) {
        hw::Log::Warning("The saved place in the world (" +
                         std::string(tsd.city ? "city" : "tile") + " " + std::to_string(tsd.index) +
                         ") does not exist; the drive starts in the chosen city");
        return false;
    }
    if (tsd.city) {
        City& city = *citiesPool[tsd.index];
        city.transform().setPositionAndRotation(tsd.getPos(), tsd.getRot());
        city.Activate();
        activeCity = &city;
        return true;
    }
    Tile& tile = *tilesPool[tsd.index];
    tile.transform().setPositionAndRotation(tsd.getPos(), tsd.getRot());
    // The save holds the road as an index; the pointer is set again before layOutAround reads it.
    tile.parentRoad = &roads[tsd.roadInd];
    tile.Activate();
    activeTile = &tile;
    layOutAround(tile);
    return true;
}

// A drive saved on an inner tile continues on a road laid out in both directions
// from that tile, so the truck never stands at the end of the world. An end tile
// needs nothing here: the truck's entry into it lays out its road and city.
void TilesMaster::layOutAround(Tile& tile) {
    Road* road = tile.parentRoad;
    if (!road) return;
    const int n = static_cast<int>(road->tiles.size());
    const int at = IndexIn(road->tiles, &tile);
    // Covers both end tiles and, with -1, a tile that is not in the road. Of five tiles with the
    // truck on 2, the loops place 3 and 4, then 1 and 0.
    if (at <= 0 || at >= n - 1) return;
    for (int i = at + 1; i < n; ++i) {
        Tile& t = *road->tiles[i];
        t.parentRoad = road;
        // Toward the finish, each rear joint goes onto the front joint of the tile placed just
        // before it.
        t.rearCon->MoveToConnector(*road->tiles[i - 1]->frontCon);
        t.Activate();
    }
    for (int i = at - 1; i >= 0; --i) {
        Tile& t = *road->tiles[i];
        t.parentRoad = road;
        // Toward the start the roles are swapped: the front joint goes onto the rear joint of the
        // following tile.
        t.frontCon->MoveToConnector(*road->tiles[i + 1]->rearCon);
        t.Activate();
    }
    road->active = true;
}

TilesSavedData TilesMaster::SaveTilesData() {
    bool city = true;
    int index = 0;
    hw::Vec3 pos(0.f);
    hw::Quat rot = hw::math::Identity();
    int roadInd = 0;
    if (activeCity) {
        // A piece missing from its pool gives -1, which is saved as 0. With neither a city nor a
        // tile active, the result is city 0 at the origin.
        index = std::max(0, cityIndex(activeCity.get()));
        pos = activeCity->transform().position();
        rot = activeCity->transform().rotation();
    } else if (activeTile) {
        index = std::max(0, tileIndex(activeTile.get()));
        pos = activeTile->transform().position();
        rot = activeTile->transform().rotation();
        roadInd = std::max(0, roadIndex(activeTile->parentRoad));
        city = false;
    }
    return TilesSavedData(city, index, pos, rot, roadInd);
}

void TilesMaster::ShowCityNeighbors(City& city, FarTiles far) {
    activeCity = &city;
    // Only one of the two is set at a time, since SaveTilesData and playBackground look at the
    // city first.
    activeTile.reset();
    engine().events().publish(SpeedLimitSwitch{true});
    // Comes before the end tiles are shown, as it would otherwise hide them again. Those it only
    // marks for hiding are settled by ActivateFirstTile and ActivateLastTile before they are
    // placed.
    ResetTiles(nullptr, far);
    ResetCities(&city);
    for (auto& road : roads)
        for (auto& con : city.connectors) {
            if (!con) continue;
            if (road.startCityCon == con) road.ActivateFirstTile();
            // Not an else: a road that leaves this city and returns to it by another connector
            // shows both its end tiles.
            if (road.finishCityCon == con) road.ActivateLastTile();
        }
}

void TilesMaster::ShowRoad(Tile& tile, FarTiles far) {
    // A tile waiting to be hidden that the truck has come back onto stays.
    tile.keep();
    activeCity.reset();
    activeTile = &tile;
    engine().events().publish(SpeedLimitSwitch{tile.speedLimit});
    // Hides the city at the entered end as well; it is shown again below, placed against the tile.
    ResetCities(nullptr);
    Road* road = tile.parentRoad;
    if (!road || road->tiles.empty()) return;
    // On a road of a single tile this branch wins, so only the start city is shown.
    if (road->tiles.front().get() == &tile) {
        road->ShowStartCity();
    } else if (road->tiles.back().get() == &tile) {
        road->ShowFinishCity();
    } else {
        // An inner tile changes nothing on the road, which was laid out when its end was entered
        // or the save was loaded.
        return;
    }
    // The entered tile is left out, because the rest of the road is placed from it.
    ResetTiles(&tile, far);
    if (far == FarTiles::AtOnce) {
        road->ActivateRoad(tile);
        return;
    }
    layout_.start(*road, tile);
    // Tells the next Update that a share of this work is already done.
    layoutStarted_ = true;
    layout_.advance(1 + NearTiles);  // the entered tile itself counts: it is shown already
}

void TilesMaster::ResetCities(City* city) {
    for (auto& c : citiesPool) {
        if (!c || c.get() == city) continue;
        // One hidden already has nothing left to hide.
        if (c->active) c->Deactivate();
        // Cities that were already hidden are parked too, so that MoveToConnector later finds them
        // unrotated at the origin.
        Park(c->transform());
    }
}

void TilesMaster::ResetTiles(Tile* tile, FarTiles far) {
    // Tiles still waiting to be laid out would come back after the reset.
    layout_.cancel();
    for (auto& t : tilesPool) {
        if (!t || t.get() == tile) continue;
        if (t->active && far == FarTiles::Spread) {
            // A tile already waiting has its entry, so a second reset does not add another.
            if (!t->hidePending()) hiding_.emplace_back(t.get());
            t->hideLater();
            continue;
        }
        if (t->active) t->Deactivate();
        Park(t->transform());
    }
    // The tiles have been hidden on the spot, so the entries have nothing left to do.
    if (far == FarTiles::AtOnce) hiding_.clear();
}

bool TilesMaster::hidingTiles() const {
    // The list alone does not tell: it may still hold tiles that were kept or laid out again.
    return std::any_of(hiding_.begin(), hiding_.end(),
                       [](const hw::Handle<Tile>& t) { return t && t->hidePending(); });
}

void TilesMaster::hideWaiting(int count) {
    while (count > 0 && !hiding_.empty()) {
        Tile* t = hiding_.back().get();
        hiding_.pop_back();
        // Skipped entries do not use up the count. With a count of 2 and A, a kept B and C
        // waiting, C and A are both settled in this call.
        if (!t || !t->hidePending()) continue;  // laid out, kept or hidden meanwhile
        t->settle();
        --count;
    }
}

int TilesMaster::cityIndex(const City* city) const {
    return IndexIn(citiesPool, city);
}

int TilesMaster::tileIndex(const Tile* tile) const {
    return IndexIn(tilesPool, tile);
}

int TilesMaster::roadIndex(const Road* road) const {
    // Roads are held by value, so a road is recognised by its address in the vector.
    for (size_t i = 0; i < roads.size(); ++i)
        if (&roads[i] == road) return static_cast<int>(i);
    return -1;
}

void TilesMaster::playBackground() {
    // Without an active city the highway sound plays, even when no tile is active either.
    hw::AudioSource* on = activeCity ? cityBG.get() : highwayBG.get();
    hw::AudioSource* off = activeCity ? highwayBG.get() : cityBG.get();
    if (off && off->isPlaying()) off->Stop();
    // Started only when silent, so that calling this each frame does not restart it.
    if (on && !on->isPlaying()) on->Play();
}

void TilesMaster::ShowCityNeighborsAt(int city) {
    // An index outside the pool, or an empty entry, is ignored.
    if (city >= 0 && city < static_cast<int>(citiesPool.size()) && citiesPool[city])
        ShowCityNeighbors(*citiesPool[city]);
}

void TilesMaster::ShowRoadAt(int tile) {
    if (tile >= 0 && tile < static_cast<int>(tilesPool.size()) && tilesPool[tile])
        ShowRoad(*tilesPool[tile]);
}

void TilesMaster::ResetCitiesAt(int city) {
    // Here an index outside the pool, such as -1, means that no city is spared and all are hidden.
    ResetCities(city >= 0 && city < static_cast<int>(citiesPool.size()) ? citiesPool[city].get()
                                                                        : nullptr);
}

void TilesMaster::ResetTilesAt(int tile) {
    // As with the cities, an index outside the pool spares no tile.
    ResetTiles(tile >= 0 && tile < static_cast<int>(tilesPool.size()) ? tilesPool[tile].get()
                                                                      : nullptr);
}

void TilesMaster::LoadTilesDataAt(int city) {
    if (city >= 0 && city < static_cast<int>(citiesPool.size()) && citiesPool[city])
        LoadTilesData(*citiesPool[city]);
}

const hw::ExposedType& TilesMaster::Exposed() {
    // Operations that work on a piece are bound to the variants taking a pool index, so a caller
    // needs no reference to the piece.
    static const auto table = hw::Exposure<TilesMaster>("TilesMaster")
                                  .field("tilesPool", &TilesMaster::tilesPool)
                                  .field("citiesPool", &TilesMaster::citiesPool)
                                  .field("roads", &TilesMaster::roads)
                                  .field("init", &TilesMaster::init)
                                  .field("activeCity", &TilesMaster::activeCity)
                                  .field("activeTile", &TilesMaster::activeTile)
                                  .field("cityBG", &TilesMaster::cityBG)
                                  .field("highwayBG", &TilesMaster::highwayBG)
                                  .operation("Initialize", &TilesMaster::Initialize)
                                  .operation("LoadTilesData", &TilesMaster::LoadTilesDataAt)
                                  .operation("SaveTilesData", &TilesMaster::SaveTilesData)
                                  .operation("ShowCityNeighbors", &TilesMaster::ShowCityNeighborsAt)
                                  .operation("ShowRoad", &TilesMaster::ShowRoadAt)
                                  .operation("ResetCities", &TilesMaster::ResetCitiesAt)
                                  .operation("ResetTiles", &TilesMaster::ResetTilesAt);
    return table;
}

}  // namespace haulway
