// Cost of one engine frame (ns per frame): behaviours that move their transforms
// every Update, some of them also running routines that wait in a loop. And the
// cost of finding active objects by tag in a scene of a few thousand objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

using namespace hw;

// Drives in a circle, the kind of per-frame work a traffic car or a marker does;
// some also run a blinking routine that alternates one-frame and timed waits.
class Mover : public Behaviour {
  public:
    float speed = 10.f;
    float turnRate = 30.f;
    bool blinks = false;
    bool moves = true;
    int blinkCount = 0;

    void Start() override {
        if (blinks) StartRoutine(Blink(*this));
    }
    void Update() override {
        if (!moves) return;
        float dt = engine().time().deltaTime;
        Transform& t = transform();
        t.rotate({0.f, turnRate * dt, 0.f});
        t.translate(t.forward() * (speed * dt));
    }

  private:
    static Routine Blink(Mover& self) {
        for (;;) {
            ++self.blinkCount;
            co_await NextFrame();
            float size = 1.f + 0.1f * static_cast<float>(self.blinkCount % 2);
            self.transform().setLocalScale(Vec3(size));
            co_await WaitSeconds(0.05f);
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    const bool moves = state.range(2) != 0;
    Engine engine;
    engine.random().seed(1);
    GameObject& world = engine.createObject("World");
    for (int i = 0; i < behaviours; ++i) {
        GameObject& car = engine.createObject("Car" + std::to_string(i), &world.transform());
        car.transform().setPosition(
            {engine.random().range(-500.f, 500.f), 0.f, engine.random().range(-500.f, 500.f)});
        Mover& m = car.addComponent<Mover>();
        m.speed = engine.random().range(5.f, 20.f);
        m.blinks = i < routines;
        m.moves = moves;
    }
    engine.step(1.0 / 60.0);  // Start everything outside the measured frames
    for (auto _ : state) {
        engine.step(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(world.transform().children().front()->position());
    state.counters["behaviours"] = behaviours;
    state.counters["routines"] = static_cast<double>(engine.routines().running());
    state.SetItemsProcessed(state.iterations());
}

// A streamed scene: scenery, lane markers (half of them on a hidden piece), a pool
// of traffic cars and the player's truck, made last. Argument: what is looked up,
// 0 every car, 1 every shown marker, 2 the truck alone (ns per lookup).
void BM_FindByTag(benchmark::State& state) {
    Engine engine;
    GameObject& shown = engine.createObject("Shown");
    GameObject& hidden = engine.createObject("Hidden");
    for (int i = 0; i < 3000; ++i)
        engine.createObject("Scenery", &shown.transform());
    for (int i = 0; i < 2000; ++i)
        engine.createObject("Marker", i % 2 ? &shown.transform() : &hidden.transform())
            .setTag("Node");
    for (int i = 0; i < 12; ++i)
        engine.createObject("Car" + std::to_string(i)).setTag("Car");
    engine.createObject("Truck").setTag("Player");
    hidden.setActive(false);
    const int what = static_cast<int>(state.range(0));
    const char* tag = what == 0 ? "Car" : what == 1 ? "Node" : "Player";
    size_t found = 0;
    for (auto _ : state) {
        if (what == 2) {
            GameObject* truck = engine.findWithTag(tag);
            benchmark::DoNotOptimize(truck);
            found = truck ? 1 : 0;
        } else {
            std::vector<GameObject*> all = engine.findAllWithTag(tag);
            benchmark::DoNotOptimize(all.data());
            found = all.size();
        }
    }
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    state.counters["found"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK(BM_FindByTag)->ArgName("looked_up")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// Arguments: behaviours, routines, whether Update moves the transform (0 shows the
// engine's own cost of calling the behaviours and resuming the routines).
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"behaviours", "routines", "moves"})
    ->Args({1000, 100, 1})
    ->Args({1000, 100, 0})
    ->Args({1000, 1000, 1})
    ->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
