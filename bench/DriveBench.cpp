// Cost of one frame of the "Game" scene with the player's truck driving at full
// throttle through the streamed world, without drawing: µs per frame (median and
// worst) and how many times faster than real time a headless drive runs, without and
// with a job's trailer coupled behind the truck.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/DataContainer.h"
#include "game/world/TilesMaster.h"
#include "tests/support/GameKit.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace haulway;

// A drive from GENEVA down its road; the truck is put back at the city's spawn
// point (outside the timing) before it runs off the straight.
struct Drive {
    haulway::testing::TempFolder folder;
    haulway::testing::GameKit kit{folder.path()};
    hw::Engine& engine = kit.engine();
    DataContainer& record = kit.record();
    bool towing = false;

    explicit Drive(bool withTrailer) : towing(withTrailer) {
        kit.settings().set(SettingKeys::FirstRun, 0);
        engine.loadSceneNow("Game");
        record.location = DataContainer::Location::GENEVA;
        restart();
        hw::ConsoleDriver::Of(engine, "Player").hold({0.f, 1.f, 0.f});
    }
    // A running job puts its trailer behind the truck.
    void coupleTrailer() {
        if (!towing) return;
        // A job from GENEVA to BERN, whose delivery point the drive never reaches.
        auto& job = record.missions.at(0);
        job._startCity = static_cast<int>(DataContainer::Location::GENEVA);
        job._finishCity = static_cast<int>(DataContainer::Location::BERN);
        job.cargoType = "FOOD";
        MissionMaster::instance->StartMission(0);
    }
    hw::GameObject& truck() { return *GameMaster::instance->playerCar; }
    bool offTheStraight() {
        // A screen that stops the clock (a mission point's offers, the lose screen) ends
        // the drive too: frames with a stopped clock are not the drive's cost.
        return engine.time().time - startedAt_ > 16.0 || truck().transform().position().y < 0.f ||
               engine.time().timeScale == 0.f;
    }
    void restart() {
        // Back to GENEVA's spawn point with the world around it, as a new drive starts.
        // A run of drives meets traffic now and then, and with a job each hit costs
        // cargo damage: the cash is topped up so that the drive is never lost.
        record.userCash = std::max(record.userCash, 900);
        engine.loadScene("Game");
        engine.stepFrames(10);
        coupleTrailer();
        startedAt_ = engine.time().time;
    }
    double startedAt_ = 0.0;
};

// What the world did in a frame: the piece the truck entered, if any, so that the
// worst frame can be told apart from an ordinary one.
std::string PieceEntered(const TilesMaster& tm, const City* city, const Tile* tile) {
    if (tm.activeCity && tm.activeCity.get() != city)
        return "entered city " + tm.activeCity->gameObject().name();
    if (tm.activeTile && tm.activeTile.get() != tile) {
        const Road* road = tm.activeTile->parentRoad;
        return "entered tile " + tm.activeTile->gameObject().name() + " of road " +
               (road ? road->name : std::string("?"));
    }
    return {};
}

struct Worst {
    double us = 0.0;
    double driveSeconds = 0.0;
    std::string event;
};

// Argument 1: with a job's trailer coupled behind the truck.
void BM_GameFrameDriving(benchmark::State& state) {
    Drive drive(state.range(0) != 0);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    double total = 0.0;
    Worst worst, worstQuiet;
    int framesSinceEntry = 1000;
    int framesNotPlaying = 0;
    std::string lastEntry;
    for (auto _ : state) {
        if (drive.offTheStraight()) {
            state.PauseTiming();
            drive.restart();
            state.ResumeTiming();
        }
        const TilesMaster* tm = TilesMaster::instance.get();
        const City* city = tm ? tm->activeCity.get() : nullptr;
        const Tile* tile = tm ? tm->activeTile.get() : nullptr;
        const auto t0 = std::chrono::steady_clock::now();
        drive.engine.step(1.0 / 60.0);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        micros.push_back(us);
        framesNotPlaying += !GameMaster::instance->playing();
        total += us;
        tm = TilesMaster::instance.get();
        std::string entered = tm ? PieceEntered(*tm, city, tile) : std::string();
        if (!entered.empty()) {
            lastEntry = entered;
            framesSinceEntry = 0;
        } else {
            ++framesSinceEntry;
        }
        const std::string event = !entered.empty()       ? entered
                                  : framesSinceEntry < 4 ? std::to_string(framesSinceEntry) +
                                                               " frame(s) after " + lastEntry
                                                         : std::string();
        const double at = drive.engine.time().time - drive.startedAt_;
        if (us > worst.us) worst = {us, at, event};
        if (event.empty() && us > worstQuiet.us) worstQuiet = {us, at, event};
    }
    std::printf("worst frame %.0f us at %.2f s into a drive: %s\n", worst.us, worst.driveSeconds,
                worst.event.empty() ? "no piece entered" : worst.event.c_str());
    std::printf("worst frame without a piece entered %.0f us at %.2f s into a drive\n",
                worstQuiet.us, worstQuiet.driveSeconds);
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["x_realtime"] = (1e6 / 60.0) / (total / static_cast<double>(micros.size()));
    state.counters["speed"] = GameMaster::instance->vehicle()->speed();
    // Frames of a drive that was lost or paused: the figures above measure a drive only at 0.
    state.counters["not_playing"] = framesNotPlaying;
    state.counters["colliders"] =
        static_cast<double>(hw::PhysicsWorld::Of(drive.engine).colliderCount());
}
BENCHMARK(BM_GameFrameDriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
