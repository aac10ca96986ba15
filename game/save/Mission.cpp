/*
 * Turns a job's stored city and point numbers into live objects and back through the current
 * WorldIndex. A getter looks its number up afresh on each call, and a point is searched for inside
 * the city resolved first, so no city also means no point. The setters run the search the other
 * way, which is why a city must be set before its point. With no current WorldIndex the getters
 * give null and the setters store 0.
 */
#include "game/save/Mission.h"

#include "engine/core/Engine.h"
#include "engine/core/ValueRules.h"
#include "game/base/WorldIndex.h"
#include "game/save/RecordLimits.h"

namespace haulway {
namespace {

// The index of the last entry of `pool` that is `piece`; 0 when there is none.
template <class T>
int LastIndexOf(const std::vector<hw::Handle<T>>& pool, const T* piece) {
    // Starting from 0 makes an absent piece look the same as the first entry. The loop does not
    // stop at a match, so in a pool of A, B, A the search for A gives 2.
    int found = 0;
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].get() == piece) found = static_cast<int>(i);
    return found;
}

// The entry at `index` of `pool`; null outside it.
template <class T>
T* At(const std::vector<hw::Handle<T>>& pool, int index) {
    // With two entries, 0 and 1 pass while -1 and 2 give null.
    if (index < 0 || index >= static_cast<int>(pool.size())) return nullptr;
    return pool[static_cast<size_t>(index)].get();
}

City* CityAt(int index) {
    const WorldIndex* world = WorldIndex::Current();
    return world ? At(world->cities(), index) : nullptr;
}

MissionPoint* PointAt(const City* city, int index) {
    const WorldIndex* world = WorldIndex::Current();
    return world && city ? At(world->missionPoints(*city), index) : nullptr;
}

int PointIndex(int city, const MissionPoint* point) {
    const WorldIndex* world = WorldIndex::Current();
    const City* c = CityAt(city);
    return world && c ? Mission::FindPoint(point, world->missionPoints(*c)) : 0;
}

}  // namespace

int Mission::FindCity(const City* city) {
    const WorldIndex* world = WorldIndex::Current();
    return world ? LastIndexOf(world->cities(), city) : 0;
}

int Mission::FindPoint(const MissionPoint* point,
                       const std::vector<hw::Handle<MissionPoint>>& array) {
    return LastIndexOf(array, point);
}

City* Mission::startCity() const {
    return CityAt(_startCity);
}

void Mission::setStartCity(const City* city) {
    _startCity = FindCity(city);
}

MissionPoint* Mission::startPoint() const {
    return PointAt(startCity(), _startPoint);
}

// Searches the list of the city that _startCity holds now. A later change of city keeps this
// number, which is then looked up in the new city's list.
void Mission::setStartPoint(const MissionPoint* point) {
    _startPoint = PointIndex(_startCity, point);
}

City* Mission::finishCity() const {
    return CityAt(_finishCity);
}

void Mission::setFinishCity(const City* city) {
    _finishCity = FindCity(city);
}

MissionPoint* Mission::finishPoint() const {
    return PointAt(finishCity(), _finishPoint);
}

void Mission::setFinishPoint(const MissionPoint* point) {
    _finishPoint = PointIndex(_finishCity, point);
}

void Mission::RandomizeCargoType() {
    // An empty list leaves cargoType as it was and has no entry to index below.
    if (cargoTypes.empty()) return;
    hw::Engine* engine = hw::Engine::current();
    // Without an engine the first entry is taken. The draw is used directly as an index, so it
    // must stay below the size: 0 to 7 for the eight default types.
    int i = engine ? engine->random().range(0, static_cast<int>(cargoTypes.size())) : 0;
    cargoType = cargoTypes[static_cast<size_t>(i)];
}

const hw::ExposedType& Mission::Exposed() {
    // The four indices carry no rule here; At answers null for one outside its pool.
    static const auto table =
        hw::Exposure<Mission>("Mission")
            .field("_startCity", &Mission::_startCity)
            .field("_startPoint", &Mission::_startPoint)
            .field("_finishCity", &Mission::_finishCity)
            .field("_finishPoint", &Mission::_finishPoint)
            .field("reward", &Mission::reward, hw::rules::AtLeast<int>{0})
            .field("distance", &Mission::distance, hw::rules::Finite{},
                   hw::rules::AtLeast<float>{0.f})
            .field("active", &Mission::active)
            .field("cargoTypes", &Mission::cargoTypes,
                   hw::rules::Length{0, RecordLimits::CargoTypes},
                   hw::rules::TextLength{RecordLimits::TextBytes})
            .field("cargoType", &Mission::cargoType, hw::rules::TextLength{RecordLimits::TextBytes})
            .operation("RandomizeCargoType", &Mission::RandomizeCargoType);
    return table;
}

}  // namespace haulway
