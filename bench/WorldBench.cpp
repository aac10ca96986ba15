// The worst streaming steps of the real world: entering the end tile of the
// longest road (the whole road and a city are laid out) and entering the city
// with the most roads (its road ends come out). Each is timed alone; the frame
// after it (physics catching up with the moved pieces, block copies destroyed)
// is timed separately as the step's follow-up cost. A city shown alone is timed too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/ContentFile.h"
#include "game/content/WorldContent.h"
#include "game/world/TilesMaster.h"
#include "tests/support/GameKit.h"

using namespace haulway;

namespace {

struct RealWorld {
    haulway::testing::GameKit kit;
    hw::Engine& engine = kit.engine();
    WorldContent content = WorldContent::Load(ContentFile::Folder() / "world");
    TilesMaster* tm = &kit.buildWorld(content);

    Road& longestRoad() {
        Road* best = &tm->roads.front();
        for (auto& r : tm->roads)
            if (r.tiles.size() > best->tiles.size()) best = &r;
        return *best;
    }
    City& busiestCity() {
        City* best = tm->citiesPool.front().get();
        for (auto& c : tm->citiesPool)
            if (c->connectors.size() > best->connectors.size()) best = c.get();
        return *best;
    }
};

RealWorld& World() {
    static RealWorld world;
    return world;
}

template <class Setup, class Step>
void TimeStep(benchmark::State& state, Setup setup, Step step) {
    RealWorld& w = World();
    for (auto _ : state) {
        setup(w);
        w.engine.step(1.0 / 60.0);
        auto t0 = std::chrono::steady_clock::now();
        step(w);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        w.engine.step(1.0 / 60.0);
    }
}

void BM_ShowRoadLongestRoadEndTile(benchmark::State& state) {
    TimeStep(
        state,
        [](RealWorld& w) {
            Road& r = w.longestRoad();
            w.tm->ShowCityNeighbors(*r.finishCity());
        },
        [](RealWorld& w) { w.tm->ShowRoad(*w.longestRoad().tiles.back()); });
    state.counters["tiles"] = static_cast<double>(World().longestRoad().tiles.size());
}

void BM_ShowCityNeighborsBusiestCity(benchmark::State& state) {
    TimeStep(
        state,
        [](RealWorld& w) {
            Road& r = w.longestRoad();
            w.tm->ShowCityNeighbors(*r.startCity());
            w.tm->ShowRoad(*r.tiles.front());
        },
        [](RealWorld& w) { w.tm->ShowCityNeighbors(w.busiestCity()); });
    state.counters["roads"] = static_cast<double>(World().busiestCity().connectors.size());
}

// The frames right after the longest road is laid out (`frame` 0 is the first):
// physics takes in every collider of the shown pieces and the old block copies go.
void BM_FrameAfterShowRoad(benchmark::State& state) {
    RealWorld& w = World();
    const int frame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Road& r = w.longestRoad();
        w.tm->ShowCityNeighbors(*r.finishCity());
        w.engine.step(1.0 / 60.0);
        w.tm->ShowRoad(*r.tiles.back());
        for (int i = 0; i < frame; ++i)
            w.engine.step(1.0 / 60.0);
        auto t0 = std::chrono::steady_clock::now();
        w.engine.step(1.0 / 60.0);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["colliders"] =
        static_cast<double>(hw::PhysicsWorld::Of(w.engine).colliderCount());
}

// A hidden city shown alone (its block copy made, buildings and their colliders with it),
// then the frame that takes the new colliders into the physics world.
void BM_ActivateCity(benchmark::State& state) {
    RealWorld& w = World();
    City& city = *w.tm->citiesPool.back();
    const bool frame = state.range(0) != 0;
    for (auto _ : state) {
        city.Deactivate();
        w.engine.step(1.0 / 60.0);
        auto t0 = std::chrono::steady_clock::now();
        if (frame) {
            city.Activate();
            t0 = std::chrono::steady_clock::now();
            w.engine.step(1.0 / 60.0);
        } else {
            city.Activate();
        }
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (!frame) w.engine.step(1.0 / 60.0);
    }
    state.counters["colliders"] =
        static_cast<double>(hw::PhysicsWorld::Of(w.engine).colliderCount());
}

}  // namespace

BENCHMARK(BM_ActivateCity)
    ->ArgName("frame")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowRoadLongestRoadEndTile)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowCityNeighborsBusiestCity)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAfterShowRoad)
    ->ArgName("frame")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
