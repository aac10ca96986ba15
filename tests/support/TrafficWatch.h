/*
 * Samples the car pool frame by frame and turns the changes between two samples into drive
 * statistics. A test builds one watch on an engine, calls observe after every step and reads or
 * prints the figures at the end. Each pooled car has a record of its previous frame, and comparing
 * it with the live object yields spawns, disappearances and lamp crossings. A car's record is
 * therefore updated only after the checks that need its old values.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LightSource.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"
#include "game/world/TilesMaster.h"

namespace haulway::testing {

// What a player would see of the traffic over a drive, watched from outside the game
// after every frame: how many cars are on the road in a city and on the highway, the
// spawns and those gone again within 2 s, cars shown above or below the road, cars
// passing a crossing's lamp while it shows red or standing at one that shows green, and
// cars that vanish in front of the camera.
class TrafficWatch {
  public:
    static constexpr float SweptWithin = 2.f;     // seconds from a spawn
    // Serves both ways: a car counts as sunk when it is this far under its riding height.
    static constexpr float InAirAbove = 0.3f;     // metres of the origin over its height
    static constexpr float ViewDistance = 150.f;  // metres from the camera
    // The whole view is thus 100 degrees wide.
    static constexpr float ViewHalfAngle = 50.f;  // degrees either side of its heading
    // A car standing at a green lamp, with its way clear, longer than its start-up.
    static constexpr float GreenWaitAllowed = AI::ResumeDelay + 1.f;

    // Running totals over the drive. The city and highway sums grow by one frame and by that
    // frame's active cars, so 120 frames with 3 cars and 60 with none give 360 / 180 = a mean of
    // 2.
    struct Figures {
        double cityFrames = 0, highwayFrames = 0, cityCarFrames = 0, highwayCarFrames = 0;
        int cityMax = 0, highwayMax = 0;
        int spawns = 0, sweptSoon = 0, spawnedOnCar = 0;
        int shownInAir = 0, shownSunk = 0;
        float highest = 0.f, deepest = 0.f;  // of the origin over / under its height on the road
        // Starts beyond any real distance so that the first spawn replaces it; 1e9 still here
        // means no spawn was seen.
        float nearestSpawn = 1e9f;
        int lampPasses = 0, redPassed = 0, greenWaits = 0;
        int vanishedInView = 0;
        float nearestVanish = 1e9f;
        std::vector<std::string> cities;

        double cityMean() const { return cityFrames > 0 ? cityCarFrames / cityFrames : 0.0; }
        double highwayMean() const {
            return highwayFrames > 0 ? highwayCarFrames / highwayFrames : 0.0;
        }
        double sweptShare() const { return spawns ? double(sweptSoon) / spawns : 0.0; }
        // The text spells out 2 s, 0.3 m and 150 m, so it must change together with the constants
        // above. Seconds are frames / 60, which holds only for a drive stepped at 1/60 s.
        void print(std::FILE* out = stdout) const {
            std::fprintf(out,
                         "cars on the road: city mean %.2f max %d (%.0f s), highway mean %.2f "
                         "max %d (%.0f s); spawns %d, swept within 2 s %d (%.1f %%), onto a car "
                         "%d, nearest %.1f m; shown > 0.3 m above the road %d (highest %.2f m), "
                         "below it %d (deepest %.2f m); lamps passed %d, at red %d; waits at "
                         "green %d; vanished within 150 m in view %d (nearest %.0f m); cities "
                         "%zu\n",
                         cityMean(), cityMax, cityFrames / 60.0, highwayMean(), highwayMax,
                         highwayFrames / 60.0, spawns, sweptSoon, 100.0 * sweptShare(),
                         spawnedOnCar, nearestSpawn, shownInAir, highest, shownSunk, deepest,
                         lampPasses, redPassed, greenWaits, vanishedInView,
                         nearestVanish < 1e8f ? nearestVanish : 0.f, cities.size());
        }
    };

    // The lamps are gathered once, here, so the waypoints must exist before the watch is built.
    // The watch keeps plain pointers to them and a reference to the engine, and must not be used
    // after they are gone.
    explicit TrafficWatch(hw::Engine& engine) : engine_(engine) {
        for (Waypoint* w : engine.findObjectsOfType<Waypoint>(true))
            if (w->trafficNode && w->trafficLight && w->trafficLight->getComponent<TrafficLight>())
                stops_.push_back({w, w->trafficLight->getComponent<TrafficLight>()});
    }

    // A reference to the live totals: later calls of observe change what it shows.
    const Figures& figures() const { return f_; }

    // Call after each frame.
    void observe() {
        // Without a manager or a truck the frame is not counted at all, and the car records stay
        // as they were.
        const TrafficManager* tm = TrafficManager::instance.get();
        const hw::GameObject* truck = TrafficManager::Truck();
        if (!tm || !truck) return;
        const double now = engine_.time().time;
        const TilesMaster* tiles = TilesMaster::instance.get();
        // Every frame without an active city counts as highway.
        const bool city = tiles && tiles->activeCity;
        if (city) {
            const std::string name = tiles->activeCity->gameObject().name();
            if (std::find(f_.cities.begin(), f_.cities.end(), name) == f_.cities.end())
                f_.cities.push_back(name);
        }
        const hw::Vec3 truckAt = truck->transform().position();
        // The truck's own position and heading stand in when no main camera is found.
        hw::Vec3 eye = truckAt, look = truck->transform().forward();
        if (const hw::GameObject* camera = engine_.findWithTag("MainCamera")) {
            eye = camera->transform().position();
            look = camera->transform().forward();
        }
        int onRoad = 0;
        for (const auto& handle : tm->carPool) {
            hw::GameObject* car = handle.get();
            if (!car) continue;
            // A car seen for the first time gets an inactive record, so cars already on the road
            // at the first call count as spawns.
            Car& c = cars_[car];
            const bool active = car->activeSelf();
            const hw::Vec3 p = car->transform().position();
            // A car put back on the road in the frame it left jumps further than it drives.
            const bool respawned = active && c.active && glm::length(p - c.last) > 5.f;
            // The old life is closed before the new one opens, because spawned wipes the record
            // that gone reads. The 5 m limit on a jump equals 300 m/s at 60 frames a second, far
            // above any driving speed.
            if (c.active && (!active || respawned)) gone(c, now);
            if (active && (!c.active || respawned)) spawned(car, c, p, truckAt, now);
            c.active = active;
            if (!active) continue;
            ++onRoad;
            checkHeight(c, p);
            checkLamps(car, c, p, now);
            // Kept for the next frame: once the car has vanished, gone can only ask whether it was
            // in view when last seen.
            c.inView = InView(eye, look, p, c.viewDistance);
            c.last = p;
        }
        (city ? f_.cityFrames : f_.highwayFrames) += 1;
        (city ? f_.cityCarFrames : f_.highwayCarFrames) += onRoad;
        int& most = city ? f_.cityMax : f_.highwayMax;
        most = std::max(most, onRoad);
    }

  private:
    struct Stop {
        Waypoint* node;
        TrafficLight* light;
    };
    struct Car {
        bool active = false;
        double spawnedAt = 0.0;
        hw::Vec3 last{0.f};
        bool inView = false, airCounted = false, sunkCounted = false;
        float viewDistance = 0.f;
        std::map<const Waypoint*, float> before;  // signed distance to each lamp's line
        double standingSince = -1.0;
        bool waitCounted = false;
    };

    static bool InView(const hw::Vec3& eye, const hw::Vec3& look, const hw::Vec3& p,
                       float& distance) {
        // The distance includes height, while the angle is taken on the flat. A car 80 m ahead and
        // 60 m aside is 100 m away with cosine 0.8, above cos 50° = 0.643, so it is in view; 60 m
        // ahead and 80 m aside gives 0.6 and is not.
        hw::Vec3 d = p - eye;
        distance = glm::length(d);
        d.y = 0.f;
        hw::Vec3 l = look;
        l.y = 0.f;
        // A flat vector of no length has no heading and cannot be normalised; such a car counts as
        // seen.
        if (glm::length(d) < 1e-3f || glm::length(l) < 1e-3f) return true;
        const float cosine = glm::dot(glm::normalize(d), glm::normalize(l));
        return distance < ViewDistance && cosine > std::cos(glm::radians(ViewHalfAngle));
    }

    void spawned(hw::GameObject* car, Car& c, const hw::Vec3& p, const hw::Vec3& truckAt,
                 double now) {
        ++f_.spawns;
        // Clears the once-per-life flags and the lamp distances, so a new life can be counted
        // afresh and its jump is not taken for a lamp crossing.
        c = Car{};
        c.active = true;
        c.spawnedAt = now;
        c.last = p;
        f_.nearestSpawn = std::min(f_.nearestSpawn, glm::length(p - truckAt));
        // Counts a spawn at most once, however many cars stand within 5 m. Of two cars that both
        // appear in this frame, the first handled finds the other's record still inactive, so the
        // pair counts once.
        for (auto& [other, oc] : cars_)
            if (other != car && oc.active && other->activeSelf() &&
                glm::length(other->transform().position() - p) < 5.f) {
                ++f_.spawnedOnCar;
                break;
            }
    }

    void gone(Car& c, double now) {
        // The small margin keeps a car gone after exactly 2 s in the count despite rounding in the
        // clock.
        if (now - c.spawnedAt <= SweptWithin + 1e-6) ++f_.sweptSoon;
        if (c.inView) {
            ++f_.vanishedInView;
            f_.nearestVanish = std::min(f_.nearestVanish, c.viewDistance);
        }
        c.active = false;
    }

    // The car's origin over the road below it, against the height it rides at.
    void checkHeight(Car& c, const hw::Vec3& p) {
        const hw::CollisionMask ground = hw::CollisionGroup::Default;
        // The ray starts 3 m over the origin so that it still meets the road above a sunken car,
        // and reaches 9 m below it. With no hit there is no height to judge and nothing is
        // counted.
        auto hit = hw::PhysicsWorld::Of(engine_).raycast(p + hw::Vec3(0.f, 3.f, 0.f),
                                                         {0.f, -1.f, 0.f}, 12.f, ground);
        if (!hit) return;
        const float over = p.y - hit->point.y - TrafficCars::OriginHeight;
        if (over > InAirAbove && !c.airCounted) {
            ++f_.shownInAir;
            c.airCounted = true;
        }
        if (over < -InAirAbove && !c.sunkCounted) {
            ++f_.shownSunk;
            c.sunkCounted = true;
        }
        // The extremes follow every frame, also for cars already counted; deepest is kept as a
        // positive depth.
        f_.highest = std::max(f_.highest, over);
        f_.deepest = std::max(f_.deepest, -over);
    }

    // Judges by the colour the lamp actually has, whichever of color0 (red) and color1 is nearer;
    // the redLight flag decides only when there is no light source.
    static bool ShowsRed(const TrafficLight& light) {
        const hw::LightSource* lamp = light.gameObject().getComponent<hw::LightSource>();
        if (!lamp) return light.redLight;
        return glm::length(lamp->colour - hw::Vec3(light.color0)) <
               glm::length(lamp->colour - hw::Vec3(light.color1));
    }

    // A lamp's line runs across the lane through the lamp, square to the lane's way.
    void checkLamps(const hw::GameObject* car, Car& c, const hw::Vec3& p, double now) {
        bool standingAtGreen = false;
        for (const Stop& s : stops_) {
            if (!s.node->gameObject().activeInHierarchy()) {
                c.before.erase(s.node);
                continue;
            }
            const hw::Transform& n = s.node->transform();
            const hw::Vec3 along = n.forward(), across = n.right();
            const float lateral = glm::dot(p - n.position(), across);
            // Distance along the lane from the lamp's line: negative before it, positive beyond.
            const float s1 = glm::dot(p - s.light->transform().position(), along);
            // Outside this strip the old distance is forgotten, so a car entering it from the side
            // beyond the line is not taken to have crossed.
            if (std::abs(lateral) > 3.f || s1 < -20.f || s1 > 10.f) {
                c.before.erase(s.node);
                continue;
            }
            const bool red = ShowsRed(*s.light);
            auto it = c.before.find(s.node);
            // Only the change of sign counts: -0.4 to 0.2 is one pass, the following 0.2 to 0.7 is
            // none. The colour is the one shown in the frame that first sees the car over the
            // line.
            if (it != c.before.end() && it->second < 0.f && s1 >= 0.f) {
                ++f_.lampPasses;
                f_.redPassed += red;
            }
            c.before[s.node] = s1;
            // Standing short of a green lamp with nothing in the way.
            if (!red && s1 < 0.f && s1 > -14.f && glm::length(p - c.last) < 0.01f &&
                clearAhead(car, p, car->transform().forward()))
                standingAtGreen = true;
        }
        // Moving, a red lamp or a blocked way each restart the wait, so one unbroken stand counts
        // once at most.
        if (!standingAtGreen) {
            c.standingSince = -1.0;
            c.waitCounted = false;
            return;
        }
        if (c.standingSince < 0.0) c.standingSince = now;
        if (!c.waitCounted && now - c.standingSince > GreenWaitAllowed) {
            ++f_.greenWaits;
            c.waitCounted = true;
        }
    }

    // No car and no truck within the look-ahead in front of the car.
    bool clearAhead(const hw::GameObject* car, const hw::Vec3& p, const hw::Vec3& along) const {
        auto blocks = [&](const hw::Vec3& q) {
            // Splits the offset into a part along the heading, which must have unit length, and
            // the rest aside. A car 2 m ahead and 3 m aside blocks the way; at 5 m aside, or
            // behind, it does not.
            const hw::Vec3 d = q - p;
            const float ahead = glm::dot(d, along);
            return ahead > 0.f && ahead < AI::LookAhead + 3.f &&
                   glm::length(d - ahead * along) < 4.f;
        };
        for (const auto& [other, oc] : cars_)
            if (other != car && other->activeSelf() && blocks(other->transform().position()))
                return false;
        if (const hw::GameObject* truck = TrafficManager::Truck())
            if (blocks(truck->transform().position())) return false;
        for (const hw::GameObject* trailer : engine_.findAllWithTag("Trailer"))
            if (blocks(trailer->transform().position())) return false;
        return true;
    }

    hw::Engine& engine_;
    std::vector<Stop> stops_;
    // Records outlast a car's time on the road, since the pool uses the same object again.
    std::map<const hw::GameObject*, Car> cars_;
    Figures f_;
};

}  // namespace haulway::testing
