// Cost of one frame of the "Game" scene, without drawing, with the truck driven
// along the lanes through LYON and onto its road: with the whole traffic pool on
// the road around it (every free car put back on a lane waypoint 40 to 170 m
// from the truck before each frame, outside the timing) and with no traffic at
// all. Prints µs per frame, median and worst, and the cars on the road.
//
// BM_TrafficDrive: a seeded 20-minute drive along the lanes from LYON through the
// cities and over their roads with a job's trailer behind the truck, the traffic as
// the game makes it (argument 1) or none at all (0). Prints the traffic as a player
// meets it (tests/support/TrafficWatch.h), the frames' cost and the worst frame. Its
// instructions per simulated second come from callgrind over the frames alone:
//   TRAFFIC_DRIVE_RUNS=1 valgrind --tool=callgrind --toggle-collect='hw::Engine::step(double)'
//       build/bench/TrafficBench --benchmark_filter=BM_TrafficDrive/1
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/base/ClockReasons.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/DataContainer.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/TruckConditionMaster.h"
#include "game/world/TilesMaster.h"
#include "tests/support/GameKit.h"
#include "tests/support/LaneFollower.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TrafficWatch.h"

namespace {

using namespace haulway;

struct Drive {
    haulway::testing::TempFolder folder;
    haulway::testing::GameKit kit{folder.path()};
    hw::Engine& engine = kit.engine();
    std::unique_ptr<haulway::testing::LaneFollower> driver;
    bool traffic;

    explicit Drive(bool withTraffic) : traffic(withTraffic) {
        kit.settings().set(SettingKeys::FirstRun, 0);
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

// The piece the truck entered in a frame, if any, so that the worst frame can be told.
std::string PieceEntered(const TilesMaster& tm, const City* city, const Tile* tile) {
    if (tm.activeCity && tm.activeCity.get() != city)
        return "entered city " + tm.activeCity->gameObject().name();
    if (tm.activeTile && tm.activeTile.get() != tile)
        return "entered tile " + tm.activeTile->gameObject().name();
    return {};
}

// One seeded drive of `frames` frames; `micros` and `events` get each frame's cost and
// what the world did in it.
struct SeededDrive {
    // 20 minutes; TRAFFIC_DRIVE_MINUTES=N for a shorter one while looking into a cost.
    static inline const int Frames = [] {
        const char* minutes = std::getenv("TRAFFIC_DRIVE_MINUTES");
        return (minutes ? std::clamp(std::atoi(minutes), 1, 20) : 20) * 60 * 60;
    }();

    haulway::testing::TempFolder folder;
    haulway::testing::GameKit kit{folder.path()};
    hw::Engine& engine = kit.engine();
    std::unique_ptr<haulway::testing::LaneFollower> driver;
    std::unique_ptr<haulway::testing::TrafficWatch> watch;
    double carFrames = 0.0;
    int refills = 0;

    explicit SeededDrive(bool traffic) {
        kit.settings().set(SettingKeys::FirstRun, 0);
        engine.random().seed(7);
        engine.loadSceneNow("Game");
        engine.stepFrames(10);
        // A job to MUNICH, whose delivery point the drive never reaches: its trailer rides
        // behind the truck all the way.
        auto& job = kit.record().missions.at(0);
        job._startCity = static_cast<int>(DataContainer::Location::LYON);
        job._finishCity = static_cast<int>(DataContainer::Location::MUNICH);
        job.cargoType = "FOOD";
        MissionMaster::instance->StartMission(0);
        TrafficManager& tm = *TrafficManager::instance;
        if (!traffic) {
            // No cars and no sphere: the drive as it was before the game had traffic.
            tm.ClearTraffic();
            tm.trafficCollider->gameObject().setActive(false);
            tm.gameObject().setActive(false);
        }
        driver = std::make_unique<haulway::testing::LaneFollower>(engine);
        watch = std::make_unique<haulway::testing::TrafficWatch>(engine);
    }

    void run(std::vector<double>& micros, std::vector<std::string>& events) {
        micros.resize(Frames);
        events.resize(Frames);
        const TrafficManager& tm = *TrafficManager::instance;
        for (int frame = 0; frame < Frames; ++frame) {
            driver->drive();
            const TilesMaster& tiles = *TilesMaster::instance;
            const City* city = tiles.activeCity.get();
            const Tile* tile = tiles.activeTile.get();
            const auto t0 = std::chrono::steady_clock::now();
            engine.step(1.0 / 60.0);
            micros[static_cast<size_t>(frame)] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
            events[static_cast<size_t>(frame)] = PieceEntered(tiles, city, tile);
            carFrames += static_cast<double>(tm.activeCars().size());
            watch->observe();
            keepGoing();
        }
    }

    // The drive must last: a truck worn down by its knocks is patched up, the cash that
    // cargo damage costs is topped up, and a screen that stops the clock is closed.
    void keepGoing() {
        TruckConditionMaster& tc = *TruckConditionMaster::instance;
        if (tc.healthCurrent < 30.f || tc.fuelCurrent < 10.f) {
            tc.healthCurrent = tc.healthMax;
            tc.fuelCurrent = tc.fuelMax;
            ++refills;
        }
        kit.record().userCash = std::max(kit.record().userCash, 900);
        if (engine.time().timeScale == 0.f &&
            GameMaster::instance->state == GameMaster::GameState::PLAY) {
            for (hw::GameObject* screen : engine.findAllWithTag("Screen"))
                screen->setActive(false);
            engine.clock().release(ClockReason::Pause);
        }
    }
};

// Argument 1: the traffic as the game makes it; 0: no traffic and no sphere. The drive
// runs three times and each frame's cost is the least of its three, so that the worst
// frame is the drive's own and not a moment the machine was busy elsewhere.
void BM_TrafficDrive(benchmark::State& state) {
    const bool traffic = state.range(0) != 0;
    // TRAFFIC_DRIVE_RUNS=1 for one run alone (under callgrind).
    const char* runs = std::getenv("TRAFFIC_DRIVE_RUNS");
    const int Runs = runs ? std::max(1, std::atoi(runs)) : 3;
    std::vector<double> least;
    std::vector<std::string> events;
    double carFrames = 0.0;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            SeededDrive drive(traffic);
            std::vector<double> micros;
            drive.run(micros, events);
            if (least.empty()) least = micros;
            for (size_t i = 0; i < least.size(); ++i)
                least[i] = std::min(least[i], micros[i]);
            if (run > 0) continue;
            carFrames = drive.carFrames;
            std::printf(
                "%s: %d frames, %.0f car-frames (%.2f cars a frame), truck refills %d, "
                "teleports %d, cities",
                traffic ? "traffic" : "no traffic", SeededDrive::Frames, carFrames,
                carFrames / SeededDrive::Frames, drive.refills, drive.driver->teleports);
            for (const std::string& c : drive.watch->figures().cities)
                std::printf(" %s", c.c_str());
            std::printf("\n");
            drive.watch->figures().print();
            std::printf("the game's own tally: %s\n",
                        TrafficManager::instance->tally().toJson().dump().c_str());
        }
    }
    size_t worst = 0;
    double total = 0.0;
    for (size_t i = 0; i < least.size(); ++i) {
        total += least[i];
        if (least[i] > least[worst]) worst = i;
    }
    std::vector<double> sorted = least;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "frame cost (least of %d runs): mean %.1f us, median %.1f us, 99.9th %.0f us, "
        "worst %.0f us at %.2f s (%s)\n",
        Runs, total / static_cast<double>(least.size()), sorted[sorted.size() / 2],
        sorted[sorted.size() * 999 / 1000], least[worst], static_cast<double>(worst) / 60.0,
        events[worst].empty() ? "no piece entered" : events[worst].c_str());
    // The next worst, each at least a second from the ones before, with what the world did.
    std::vector<size_t> order(least.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return least[a] > least[b]; });
    std::vector<size_t> shown;
    for (size_t i : order) {
        if (shown.size() == 8) break;
        bool apart = true;
        for (size_t j : shown)
            apart = apart && (i > j ? i - j : j - i) > 60;
        if (!apart) continue;
        shown.push_back(i);
        std::printf("  %.0f us at %.2f s (%s)\n", least[i], static_cast<double>(i) / 60.0,
                    events[i].empty() ? "no piece entered" : events[i].c_str());
    }
    state.counters["mean_us"] = total / static_cast<double>(least.size());
    state.counters["worst_us"] = least[worst];
    state.counters["car_frames"] = carFrames;
}
BENCHMARK(BM_TrafficDrive)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
