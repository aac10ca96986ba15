// Cost of one frame of the "Game" scene, without drawing, with the truck driven
// along the lanes through LYON and onto its road: with the whole traffic pool on
// the road around it (every free car put back on a lane waypoint 40 to 170 m
// from the truck before each frame, outside the timing) and with no traffic at
// all. Prints µs per frame, median and worst, and the cars on the road.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/SceneCatalog.h"
#include "game/drive/GameMaster.h"
#include "game/save/DataContainer.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/TruckConditionMaster.h"
#include "tests/support/LaneFollower.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace haulway;

struct Drive {
    haulway::testing::TempFolder folder;
    hw::Engine engine;
    std::unique_ptr<haulway::testing::LaneFollower> driver;
    bool traffic;

    explicit Drive(bool withTraffic) : traffic(withTraffic) {
        engine.addSystem(std::make_unique<hw::Platform>(folder.path()));
        hw::Platform::Of(engine).settings().set(SettingKeys::FirstRun, 0);
        RegisterGame(engine);
        restart();
    }
    void restart() {
        engine.random().seed(3);
        engine.loadSceneNow("Game");
        engine.stepFrames(10);
        driver = std::make_unique<haulway::testing::LaneFollower>(engine);
        if (!traffic) {
            TrafficManager::instance->_spawnTimer = 1e9f;
            TrafficManager::instance->ClearTraffic();
        }
        startedAt = engine.time().time;
    }
    // Puts every free car of the pool on a lane waypoint near the truck, as a spawn does.
    void fillPool() {
        TrafficManager& tm = *TrafficManager::instance;
        const hw::Vec3 p = GameMaster::instance->playerCar->transform().position();
        std::vector<hw::GameObject*> spots;
        for (hw::GameObject* n : engine.findAllWithTag("Node")) {
            const float d = glm::length(n->transform().position() - p);
            const Waypoint* w = n->getComponent<Waypoint>();
            if (d > 40.f && d < 170.f && w && !w->possibleNodes.empty() && w->possibleNodes[0])
                spots.push_back(n);
        }
        if (spots.empty()) return;
        size_t next = static_cast<size_t>(engine.random().range(0, static_cast<int>(spots.size())));
        for (const auto& car : tm.carPool) {
            if (car->activeSelf()) continue;
            hw::GameObject* at = spots[next++ % spots.size()];
            car->transform().setPositionAndRotation(at->transform().position() + hw::Vec3(0, 2, 0),
                                                    at->transform().rotation());
            AI* ai = car->getComponent<AI>();
            ai->curNode = at->getComponent<Waypoint>()->possibleNodes[0];
            ai->preNode = at;
            car->setActive(true);
            ai->UpdateSpeeds(tm.inCity);
        }
    }
    bool worn() const {
        const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
        return engine.time().time - startedAt > 240.0 || !tc || tc->healthCurrent < 30.f ||
               GameMaster::instance->state != GameMaster::GameState::PLAY;
    }
    double startedAt = 0.0;
};

// Argument 1: the whole pool on the road; 0: no traffic.
void BM_GameFrameTraffic(benchmark::State& state) {
    Drive drive(state.range(0) != 0);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    double cars = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (drive.worn()) drive.restart();
        if (drive.traffic) drive.fillPool();
        drive.driver->drive();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        drive.engine.step(1.0 / 60.0);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        cars += static_cast<double>(TrafficManager::instance->activeCars().size());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["worst_us"] = micros.back();
    state.counters["cars"] = cars / static_cast<double>(micros.size());
    std::printf("%s: median %.0f us, worst %.0f us, %.1f cars on the road\n",
                drive.traffic ? "whole pool active" : "no traffic", micros[micros.size() / 2],
                micros.back(), cars / static_cast<double>(micros.size()));
}
BENCHMARK(BM_GameFrameTraffic)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
