// Cost of the physics layer with a drive-sized world: one fixed step, and the
// self-linking of waypoints when a piece of the world is first shown.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/traffic/Waypoint.h"

using namespace hw;

namespace {

// A town of about 2,000 buildings on a 10 m grid, road markers between them,
// trigger volumes for pieces and zones, traffic cars and one loose crate.
struct DriveWorld {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    std::vector<GameObject*> cars;

    explicit DriveWorld(int waypoints = 400) {
        GameObject& ground = engine.createObject("ground");
        ground.transform().setPosition({225, -0.5f, 225});
        ground.addComponent<BoxCollider>().setSize({500, 1, 500});
        for (int i = 0; i < 1999; ++i) {
            GameObject& b = engine.createObject("building");
            b.transform().setPosition({float(i % 45) * 10.f, 2.f, float(i / 45) * 10.f});
            b.addComponent<BoxCollider>().setSize({4, 4, 4});
        }
        for (int i = 0; i < waypoints; ++i) {
            GameObject& w = engine.createObject("node");
            w.setTag("Node");
            w.transform().setPosition({5.f + float(i % 20) * 10.f, 0.5f, float(i / 20) * 10.f});
            w.addComponent<SphereCollider>().setRadius(0.3f);
        }
        for (int i = 0; i < 15; ++i) {
            GameObject& v = engine.createObject("volume");
            v.transform().setPosition(
                {float(i % 5) * 90.f + 45.f, 5.f, float(i / 5) * 150.f + 75.f});
            auto& box = v.addComponent<BoxCollider>();
            box.setSize({90, 10, 150});
            box.setTrigger(true);
        }
        for (int i = 0; i < 12; ++i) {
            GameObject& car = engine.createObject("car");
            car.transform().setPosition({5.f + float(i) * 30.f, 0.8f, 0.f});
            car.addComponent<BoxCollider>().setSize({2, 1.5f, 4.5f});
            car.addComponent<Rigidbody>().setKinematic(true);
            cars.push_back(&car);
        }
        GameObject& crate = engine.createObject("crate");
        crate.transform().setPosition({5, 3, 5});
        crate.addComponent<BoxCollider>();
        crate.addComponent<Rigidbody>();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    DriveWorld w;
    float z = 0.f;
    for (auto _ : state) {
        // Cars drive along the road lanes at 15 m/s and wrap round.
        z += 0.25f;
        if (z > 400.f) z = 0.f;
        for (GameObject* car : w.cars) {
            Vec3 p = car->transform().position();
            car->transform().setPosition({p.x, p.y, z});
        }
        w.world.fixedStep(1.f / 60.f);
    }
    state.counters["colliders"] = double(w.world.colliderCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_WaypointLinking(benchmark::State& state) {
    constexpr int kWaypoints = 100;
    DriveWorld w(0);
    // With the clock stopped a frame runs Start (the linking) and no physics step.
    w.engine.time().timeScale = 0.f;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> made;
        for (int i = 0; i < kWaypoints; ++i) {
            GameObject& o = w.engine.createObject("node");
            o.setTag("Node");
            o.transform().setPosition({5.f + float(i % 10) * 10.f, 0.5f, float(i / 10) * 10.f});
            o.addComponent<SphereCollider>().setRadius(0.3f);
            o.addComponent<haulway::Waypoint>().possibleNodes.resize(4);
            made.push_back(&o);
        }
        state.ResumeTiming();
        w.engine.step(1.0 / 60.0);
        state.PauseTiming();
        for (GameObject* o : made)
            w.engine.destroyImmediate(*o);
        w.engine.step(1.0 / 60.0);
        state.ResumeTiming();
    }
    // Time per waypoint, shown with a unit suffix ("9.9u" is 9.9 microseconds).
    state.counters["per_waypoint"] =
        benchmark::Counter(double(state.iterations()) * kWaypoints,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaypointLinking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
