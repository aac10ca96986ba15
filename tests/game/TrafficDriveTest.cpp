// Ten minutes of game time with the truck driven along the lanes through cities
// and over highways among the traffic: every car starts at least 130 m from the
// truck, no car ever stands inside another car or the truck, and no car stays
// beyond 1.2 sphere radii; the streets have cars in them, a spawned car is seen coming
// rather than swept back at once, stands on the road, stops at red and goes at green,
// and never vanishes in front of the camera. Prints what the drive saw.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/ClockReasons.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficCollider.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/Teleport.h"
#include "game/world/TilesMaster.h"
#include "tests/game/DriveFixture.h"
#include "tests/support/LaneFollower.h"
#include "tests/support/SlowBuild.h"
#include "tests/support/TrafficWatch.h"

namespace haulway {
namespace {

// A box collider's footprint on the ground and its height span, in world space.
struct Footprint {
    std::array<hw::Vec2, 4> corners;
    float low = 0.f, high = 0.f;
};

Footprint FootprintOf(const hw::BoxCollider& box) {
    const hw::Transform& t = box.transform();
    const hw::Vec3 h = 0.5f * box.size() * t.lossyScale();
    Footprint out;
    out.low = 1e9f;
    out.high = -1e9f;
    int i = 0;
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f}) {
            const hw::Vec3 p = t.transformPoint(box.center() + hw::Vec3(x * h.x, 0.f, z * h.z));
            out.corners[static_cast<size_t>(i++)] = {p.x, p.z};
        }
    std::swap(out.corners[2], out.corners[3]);  // round the rectangle
    for (float y : {-h.y, h.y}) {
        const float wy = t.transformPoint(box.center() + hw::Vec3(0.f, y, 0.f)).y;
        out.low = std::min(out.low, wy);
        out.high = std::max(out.high, wy);
    }
    return out;
}

// How deep two footprints overlap (0 when apart), by the separating axes.
float Overlap(const Footprint& a, const Footprint& b) {
    if (a.high <= b.low || b.high <= a.low) return 0.f;
    float depth = 1e9f;
    for (const Footprint* f : {&a, &b})
        for (size_t i = 0; i < 4; ++i) {
            hw::Vec2 e = f->corners[(i + 1) % 4] - f->corners[i];
            const hw::Vec2 axis = glm::normalize(hw::Vec2(-e.y, e.x));
            float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
            for (const hw::Vec2& c : a.corners) {
                amin = std::min(amin, glm::dot(c, axis));
                amax = std::max(amax, glm::dot(c, axis));
            }
            for (const hw::Vec2& c : b.corners) {
                bmin = std::min(bmin, glm::dot(c, axis));
                bmax = std::max(bmax, glm::dot(c, axis));
            }
            depth = std::min(depth, std::min(amax, bmax) - std::max(amin, bmin));
            if (depth <= 0.f) return 0.f;
        }
    return depth;
}

struct TrafficDriveTest : haulway::testing::DriveFixture {};

TEST_F(TrafficDriveTest, TenMinutesAmongTheTraffic) {
    driven();
    engine->random().seed(11);
    startDrive(10);
    TrafficManager& tm = *TrafficManager::instance;
    haulway::testing::LaneFollower driver(*engine);
    haulway::testing::TrafficWatch watch(*engine);

    // Ten minutes; a slow build drives the first seven, through a city, over the highway and
    // into the next city (the first city alone is mostly the pool filling up).
    constexpr int Minutes = haulway::testing::SlowBuild() ? 7 : 10;
    constexpr int Frames = Minutes * 60 * 60;
    constexpr int StandFrames = 30;  // half a second in one another is standing there
    std::map<std::pair<const void*, const void*>, int> touching;
    std::map<const hw::GameObject*, int> beyond, farFrames;
    std::set<const hw::GameObject*> active;
    std::set<std::string> cities;
    int spawns = 0, closeSpawns = 0, stoodInside = 0, touches = 0, strayed = 0;
    float nearestSpawn = 1e9f, deepest = 0.f, metres = 0.f;
    int highwayFrames = 0, townFrames = 0;
    hw::Vec3 last = gm().playerCar->transform().position();
    int refills = 0, screensClosed = 0;
    float longestBeyond = 0.f;  // seconds a car coming closer spent beyond 1.2 radii
    std::map<const hw::GameObject*, float> lastDistance;
    for (int frame = 0; frame < Frames; ++frame) {
        driver.drive();
        engine->step(1.0 / 60.0);
        watch.observe();
        hw::GameObject* truck = gm().playerCar.get();
        ASSERT_NE(truck, nullptr);
        const hw::Vec3 p = truck->transform().position();
        metres += glm::length(p - last);
        last = p;
        (tm.inCity ? townFrames : highwayFrames) += 1;
        // A job screen opened by a mission point on the way stops the clock: close it.
        if (engine->time().timeScale == 0.f && gm().state == GameMaster::GameState::PLAY) {
            for (hw::GameObject* screen : engine->findAllWithTag("Screen"))
                screen->setActive(false);
            engine->clock().release(ClockReason::Pause);
            ++screensClosed;
        }
        // The drive must last: a truck worn down by its knocks is patched up and refuelled.
        if (tc().healthCurrent < 30.f || tc().fuelCurrent < 10.f) {
            tc().healthCurrent = tc().healthMax;
            tc().fuelCurrent = tc().fuelMax;
            ++refills;
        }
        if (TilesMaster::instance && TilesMaster::instance->activeCity)
            cities.insert(TilesMaster::instance->activeCity->gameObject().name());

        std::vector<std::pair<const void*, Footprint>> bodies;
        for (const char* part : {"Body"})
            if (const hw::GameObject* o = truck->findChild(part))
                bodies.push_back({truck, FootprintOf(*o->getComponent<hw::BoxCollider>())});
        for (const hw::GameObject* trailer : engine->findAllWithTag("Trailer"))
            if (const auto* box = trailer->getComponent<hw::BoxCollider>())
                bodies.push_back({truck, FootprintOf(*box)});
        const float keep = tm.trafficCollider->radius() * TrafficManager::KeepShare;
        std::set<const hw::GameObject*> now;
        for (hw::GameObject* car : tm.activeCars()) {
            now.insert(car);
            if (!active.count(car)) {
                ++spawns;
                const hw::GameObject* from = car->getComponent<AI>()->preNode.get();
                const float d = from ? glm::length(from->transform().position() - p) : 0.f;
                nearestSpawn = std::min(nearestSpawn, d);
                closeSpawns += d < TrafficManager::SpawnClearance;
            }
            // Out beyond 1.2 radii a car may only be coming closer: one drifting further
            // away is still there a frame after a sweep.
            const float d = glm::length(car->transform().position() - p);
            // (A metre of slack for the frame's move after the sweep.)
            const bool away = d > keep + 1.f && lastDistance.count(car) && d > lastDistance[car];
            lastDistance[car] = d;
            beyond[car] = away ? beyond[car] + 1 : 0;
            strayed += beyond[car] == 2;
            farFrames[car] = d > keep ? farFrames[car] + 1 : 0;
            longestBeyond = std::max(longestBeyond, farFrames[car] / 60.f);
            bodies.push_back({car, FootprintOf(*car->getComponent<hw::BoxCollider>())});
        }
        for (auto it = lastDistance.begin(); it != lastDistance.end();)
            it = now.count(it->first) ? std::next(it) : lastDistance.erase(it);
        active = now;
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                if (bodies[i].first == bodies[j].first) continue;
                const float depth = Overlap(bodies[i].second, bodies[j].second);
                auto& frames = touching[{bodies[i].first, bodies[j].first}];
                // Deeper than a contact that the physics is pushing apart.
                if (depth > 0.15f) {
                    deepest = std::max(deepest, depth);
                    touches += frames == 0;
                    stoodInside += ++frames == StandFrames;
                } else {
                    frames = 0;
                }
            }
    }
    std::printf(
        "%.1f km driven (%.0f%% under town rules), cities: %zu, cars spawned: %d, nearest spawn "
        "%.1f m, brief touches: %d (deepest %.2f m), stood inside: %d, drifted away beyond 1.2 "
        "radii: %d, longest coming closer from beyond: %.1f s, crashes: %d, refills: %d, job "
        "screens closed: %d, teleports when stuck: %d\n",
        metres / 1000.f, 100.f * townFrames / Frames, cities.size(), spawns, nearestSpawn, touches,
        deepest, stoodInside, strayed, longestBeyond, vc().crashCount(), refills, screensClosed,
        driver.teleports);
    watch.figures().print();
    const auto& seen = watch.figures();
    EXPECT_GE(seen.cityMean(), 5.0) << "cars on a city's streets";
    EXPECT_GE(seen.highwayMean(), 3.0) << "cars on the highway";
    EXPECT_LT(seen.sweptShare(), 0.1) << "spawns back in the pool within 2 s";
    EXPECT_EQ(seen.shownInAir, 0) << "cars more than 0.3 m above the road";
    EXPECT_EQ(seen.shownSunk, 0) << "cars more than 0.3 m into the road";
    EXPECT_EQ(seen.redPassed, 0) << "cars passing a red lamp";
    EXPECT_EQ(seen.greenWaits, 0) << "cars standing at a green lamp";
    EXPECT_EQ(seen.vanishedInView, 0) << "cars vanishing within 150 m in front of the camera";
    EXPECT_GT(seen.lampPasses, 10);
    EXPECT_GE(engine->time().time, Minutes * 60.0) << Minutes << " minutes of game time";
    EXPECT_EQ(gm().state, GameMaster::GameState::PLAY);
    EXPECT_GT(spawns, 2 * Minutes);
    EXPECT_EQ(closeSpawns, 0);
    EXPECT_GE(nearestSpawn, TrafficManager::SpawnClearance);
    EXPECT_EQ(stoodInside, 0);
    EXPECT_EQ(strayed, 0);
    EXPECT_GE(cities.size(), 2u) << "through a city";
    EXPECT_GT(highwayFrames, Frames / 4) << "and over the highway";
    EXPECT_GT(metres, 400.f * Minutes);
}

}  // namespace
}  // namespace haulway

namespace haulway {
namespace {

// A car standing in the truck's way is solid: driving into it is a crash that
// costs health, and the car, placed by its driver, is not pushed aside.
TEST_F(TrafficDriveTest, HittingACarIsACrashThatCostsHealth) {
    driven();
    startDrive(10);
    TrafficManager& tm = *TrafficManager::instance;
    tm._spawnTimer = 1e9f;
    tm.ClearTraffic();
    const hw::Transform& t = gm().playerCar->transform();
    hw::GameObject& car = *tm.carPool[0];
    const hw::Vec3 at = t.position() + 25.f * t.forward() + hw::Vec3(0.f, -0.4f, 0.f);
    car.transform().setPositionAndRotation(at, t.rotation());
    car.setActive(true);
    car.getComponent<AI>()->setEnabled(false);  // parked
    const float health = tc().healthCurrent;
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    for (int i = 0; i < 360 && vc().crashCount() == 0; ++i)
        engine->step(1.0 / 60.0);
    EXPECT_EQ(vc().crashCount(), 1);
    EXPECT_LT(tc().healthCurrent, health);
    EXPECT_LT(glm::length(car.transform().position() - at), 1e-3f);
}

}  // namespace
}  // namespace haulway

namespace haulway {
namespace {

// Frame by frame, over a drive and after jumps to other pieces, the sphere holds exactly
// the shown waypoints within its radius of its centre, as a distance test over every
// waypoint of the world finds them.
TEST_F(TrafficDriveTest, TheSphereHoldsTheShownWaypointsWithinItsRadius) {
    driven();
    engine->random().seed(5);
    startDrive(10);
    const TrafficManager& tm = *TrafficManager::instance;
    const TrafficCollider& sphere =
        *tm.trafficCollider->gameObject().getComponent<TrafficCollider>();
    const std::vector<Waypoint*> all = engine->findObjectsOfType<Waypoint>(true);
    ASSERT_GT(all.size(), 500u);
    haulway::testing::LaneFollower driver(*engine);
    int frames = 0, mismatches = 0;
    size_t mostHeld = 0;
    auto check = [&] {
        const hw::Vec3 c = sphere.centre();
        const float r = sphere.radius();
        size_t held = 0;
        for (const Waypoint* w : all) {
            const bool shown = w->gameObject().activeInHierarchy() && w->enabled();
            const bool within = glm::length(w->transform().position() - c) <= r;
            mismatches += (shown && within) != sphere.holds(*w);
            held += sphere.holds(*w);
        }
        mostHeld = std::max(mostHeld, held);
        ++frames;
    };
    // The drive goes out of the city onto its road; then the truck is put down on
    // other pieces, each of which shows its neighbours.
    // (A check costs a millisecond or two: a quarter of a second apart on the drive.)
    for (int frame = 0; frame < 90 * 60; ++frame) {
        driver.drive();
        engine->step(1.0 / 60.0);
        if (frame % 15 == 0) check();
    }
    for (const char* place :
         {"R05_T03/Lanes/Fwd2", "BERN/Lanes/E_In3", "R01_T08/Lanes/Fwd0", "LYON/Lanes/N_Out2"}) {
        ASSERT_FALSE(Teleport(*engine, place).contains("error")) << place;
        for (int frame = 0; frame < 120; ++frame) {
            engine->step(1.0 / 60.0);
            if (frame < 10 || frame % 10 == 0) check();
        }
    }
    std::printf("%d frames checked, up to %zu waypoints held, %d mismatches\n", frames, mostHeld,
                mismatches);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(mostHeld, 100u);
}

}  // namespace
}  // namespace haulway
