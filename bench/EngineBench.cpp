// Cost of one engine frame (ns per frame): behaviours that move their transforms
// every Update, some of them also running routines that wait in a loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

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

}  // namespace

// Arguments: behaviours, routines, whether Update moves the transform (0 shows the
// engine's own cost of calling the behaviours and resuming the routines).
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"behaviours", "routines", "moves"})
    ->Args({1000, 100, 1})
    ->Args({1000, 100, 0})
    ->Args({1000, 1000, 1})
    ->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
