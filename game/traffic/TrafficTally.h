#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hw {
class PhysicsWorld;
}

namespace haulway {

class AI;

// What the traffic did over a drive, for `dump` and the benchmarks: the cars on the
// road under town and under highway rules (the mean over the frames and the most), the
// spawns and those back in the pool within 2 s, the cars found standing more than
// 0.3 m above the road, and the red lights cars drove through.
class TrafficTally {
  public:
    static constexpr double SweptWithin = 2.0;  // seconds from a spawn
    static constexpr float InAirAbove = 0.3f;   // metres over the height a car rides at

    struct Zone {
        double frames = 0.0, carFrames = 0.0, seconds = 0.0;
        int most = 0;
        double mean() const { return frames > 0.0 ? carFrames / frames : 0.0; }
    };
    Zone town, highway;
    int spawns = 0, sweptSoon = 0, shownInAir = 0, redLightsPassed = 0;

    // The pool's car at `index` was put on the road.
    void spawned(size_t index, double now);
    // Once a frame, after the manager's step: each car on the road is counted, one of
    // them is looked under (a ray down, a car at a time), a car back in the pool is
    // checked for how long it was out.
    void frame(const std::vector<hw::Handle<hw::GameObject>>& pool, bool inCity, double now,
               float dt, hw::PhysicsWorld& physics);
    hw::Json toJson() const;

  private:
    struct Car {
        bool active = false, airCounted = false;
        double spawnedAt = -1e9;
        int redSeen = 0;
        const AI* ai = nullptr;  // the pool's cars keep theirs
        bool looked = false;
    };
    // A car is looked under every few frames: one car every this many frames.
    static constexpr int ProbeEvery = 3;
    std::vector<Car> cars_;
    size_t probe_ = 0;
    int frames_ = 0;
};

}  // namespace haulway
