// Cost of the truck's physics: one fixed step with the truck driving over a road
// of about 2,000 static boxes, and how much faster than real time it drives headless.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/TruckBuilder.h"
#include "engine/vehicle/VehicleController.h"

using namespace hw;

namespace {

// 40 x 50 road tiles of 10 m, the truck at full throttle with a gentle weave.
struct TileRoad {
    Engine engine;
    GameObject* truck = nullptr;
    VehicleController* controller = nullptr;
    ConsoleDriver* driver = nullptr;

    TileRoad() {
        for (int i = 0; i < 2000; ++i) {
            GameObject& tile = engine.createObject("tile");
            tile.transform().setPosition(
                {float(i % 40) * 10.f - 195.f, -0.5f, float(i / 40) * 10.f});
            tile.addComponent<BoxCollider>().setSize({10, 1, 10});
        }
        truck = &TruckBuilder::Create(engine, TruckLayout{}, {0, 0, 10});
        controller = truck->getComponent<VehicleController>();
        driver = &truck->addComponent<ConsoleDriver>();
        driver->takeSeat(*controller);
        engine.stepFrames(60);
    }

    // One frame of 1/60 s: one fixed step (controller and physics) and the frame's updates.
    void frame(int n) {
        float steer = (n / 120) % 2 ? 0.2f : -0.2f;
        driver->hold({steer, 1.f, 0.f});
        // Back to the start before the road ends.
        Vec3 p = truck->transform().position();
        if (p.z > 450.f || std::abs(p.x) > 150.f) {
            truck->getComponent<Rigidbody>()->setVelocity(Vec3(0.f));
            truck->transform().setPositionAndRotation({0, 0.9f, 10}, math::Identity());
        }
        engine.step(1.0 / 60.0);
    }
};

void BM_TruckFixedStep(benchmark::State& state) {
    TileRoad road;
    int n = 0;
    for (auto _ : state)
        road.frame(n++);
    state.counters["colliders"] = double(PhysicsWorld::Of(road.engine).colliderCount());
    state.counters["speed"] = road.controller->speed();
}
BENCHMARK(BM_TruckFixedStep)->Unit(benchmark::kMicrosecond);

// The same road and body without the controller: what the physics layer costs by itself.
void BM_RoadStepWithoutController(benchmark::State& state) {
    TileRoad road;
    road.controller->setEnabled(false);
    for (auto _ : state)
        road.engine.step(1.0 / 60.0);
}
BENCHMARK(BM_RoadStepWithoutController)->Unit(benchmark::kMicrosecond);

// Ten minutes of game time driven as fast as the machine allows.
void BM_HeadlessDrive(benchmark::State& state) {
    for (auto _ : state) {
        TileRoad road;
        const int frames = 60 * 600;
        auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < frames; ++n)
            road.frame(n);
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["realTimeFactor"] = 600.0 / wall;
    }
}
BENCHMARK(BM_HeadlessDrive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
