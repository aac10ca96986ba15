/*
 * Keeps running counts of the pooled cars' behaviour, one record per pool slot. The manager calls
 * frame before it spawns or sweeps in an update, so a car put away shows up at the next frame as a
 * slot that was active and no longer is. Town and highway time add up separately.
 */
#include "game/traffic/TrafficTally.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficCars.h"

namespace haulway {

void TrafficTally::spawned(size_t index, double now) {
    if (index >= cars_.size()) cars_.resize(index + 1);
    Car& c = cars_[index];
    c.active = true;
    c.airCounted = false;
    c.spawnedAt = now;
    ++spawns;
}

void TrafficTally::frame(const std::vector<hw::Handle<hw::GameObject>>& pool, bool inCity,
                         double now, float dt, hw::PhysicsWorld& physics) {
    if (cars_.size() < pool.size()) cars_.resize(pool.size());
    int onRoad = 0;
    for (size_t i = 0; i < pool.size(); ++i) {
        const hw::GameObject* car = pool[i].get();
        Car& c = cars_[i];
        const bool active = car && car->activeSelf();
        // Compared before the stored state is overwritten, so one removal counts once; the small
        // margin absorbs rounding at the limit.
        if (c.active && !active && now - c.spawnedAt <= SweptWithin + 1e-6) ++sweptSoon;
        c.active = active;
        onRoad += active;
        if (!c.looked && car) {
            c.ai = car->getComponent<AI>();
            c.looked = true;
        }
        if (active && c.ai) {
            // Only the growth since the last look is added: 3 seen and 5 now adds 2.
            redLightsPassed += c.ai->redLightsPassed() - c.redSeen;
            c.redSeen = c.ai->redLightsPassed();
        }
    }
    Zone& z = inCity ? town : highway;
    z.frames += 1.0;
    z.seconds += dt;
    z.carFrames += onRoad;
    z.most = std::max(z.most, onRoad);
    // One car every few frames is looked under, so that each is seen within a second.
    if (++frames_ % ProbeEvery != 0) return;
    for (size_t tries = 0; tries < pool.size(); ++tries) {
        // Empty and parked slots are passed over, wrapping round the pool, until one active car
        // takes the turn.
        probe_ = (probe_ + 1) % pool.size();
        const hw::GameObject* car = pool[probe_].get();
        Car& c = cars_[probe_];
        if (!car || !car->activeSelf()) continue;
        if (c.airCounted) break;
        const hw::Vec3 p = car->transform().position();
        constexpr float Above = 3.f;
        // The ray starts 3 m above the car and is 12 m long, so it reaches 9 m below; without a
        // hit nothing is counted.
        if (auto hit = physics.raycast(p + hw::Vec3(0.f, Above, 0.f), {0.f, -1.f, 0.f}, 12.f,
                                       hw::CollisionGroup::Default))
            if (p.y - hit->point.y - TrafficCars::OriginHeight > InAirAbove) {
                ++shownInAir;
                c.airCounted = true;
            }
        break;
    }
}

hw::Json TrafficTally::toJson() const {
    auto zone = [](const Zone& z) {
        return hw::Json{{"mean", z.mean()}, {"most", z.most}, {"seconds", z.seconds}};
    };
    return {{"carsOnRoad", {{"town", zone(town)}, {"highway", zone(highway)}}},
            {"spawns", spawns},
            {"sweptWithin2s", sweptSoon},
            {"shownInAir", shownInAir},
            {"redLightsPassed", redLightsPassed}};
}

}  // namespace haulway
