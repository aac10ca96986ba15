// What the jobs cost in the real world: making the three offers at a mission
// point (on entering it), and the way by road from a city that is no end of the
// job's road (each frame while the destination panel shows the distance there).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "game/base/ContentFile.h"
#include "game/content/WorldBuilder.h"
#include "game/content/WorldContent.h"
#include "game/jobs/MissionMaster.h"
#include "game/jobs/RoadRoute.h"
#include "game/save/DataContainer.h"
#include "game/world/TilesMaster.h"
#include "tests/support/GameKit.h"

using namespace haulway;

namespace {

struct RealWorld {
    haulway::testing::GameKit kit;
    hw::Engine& engine = kit.engine();
    DataContainer& dc = kit.record();
    WorldContent content = WorldContent::Load(ContentFile::Folder() / "world");
    TilesMaster* tm = nullptr;
    MissionMaster* mm = nullptr;
    RealWorld() {
        tm = &WorldBuilder(engine, content).build();
        mm = &engine.createObject("MissionMaster").addComponent<MissionMaster>();
        engine.step(1.0 / 60.0);
    }
    City& city(DataContainer::Location l) {
        for (auto& c : tm->citiesPool)
            if (c->location == l) return *c;
        return *tm->citiesPool.front();
    }
};

RealWorld& World() {
    static RealWorld world;
    return world;
}

void BM_OffersAtAMissionPoint(benchmark::State& state) {
    RealWorld& w = World();
    MissionPoint& point = *w.city(DataContainer::Location::LYON).missionPoints.front();
    for (auto _ : state) {
        w.mm->RandomizeMissions(point);
        benchmark::DoNotOptimize(w.dc.missions.front().reward);
    }
}
BENCHMARK(BM_OffersAtAMissionPoint);

// From BERN, a delivery in MILAN: several roads and cities away.
void BM_WayByRoadFromAnotherCity(benchmark::State& state) {
    RealWorld& w = World();
    City& bern = w.city(DataContainer::Location::BERN);
    City& milan = w.city(DataContainer::Location::MILAN);
    w.tm->ShowCityNeighbors(bern);
    const hw::Vec3 truck = bern.spawnPoint->transform().position();
    float metres = 0.f;
    for (auto _ : state) {
        auto way = RoadRoute::Find(*w.tm, truck, milan, *milan.missionPoints.front());
        metres = way ? way->metres : 0.f;
        benchmark::DoNotOptimize(metres);
    }
    state.counters["km"] = metres / 1000.f;
}
BENCHMARK(BM_WayByRoadFromAnotherCity);

}  // namespace

BENCHMARK_MAIN();
