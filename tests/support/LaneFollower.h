#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/VehicleController.h"
#include "game/drive/GameMaster.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/Teleport.h"

namespace haulway::testing {

// Drives the player's truck along the lanes for long headless runs: it heads for
// the lane waypoint ahead, takes each waypoint's first way on (straight on at a
// crossing), keeps a town or a highway pace and slows behind traffic going its
// way. A truck stuck for `stuckSeconds` is put on the lane ahead by teleport.
class LaneFollower {
  public:
    float citySpeed = 9.f;      // metres per second, under the town limit
    float highwaySpeed = 16.f;  // the truck's own pace on the open road
    float stuckSeconds = 15.f;
    int teleports = 0;

    explicit LaneFollower(hw::Engine& engine) : engine_(engine) {}

    // Sets the truck's controls for the next frame.
    void drive() {
        GameMaster* gm = GameMaster::instance.get();
        hw::VehicleController* vc = gm ? gm->vehicle() : nullptr;
        if (!vc) return;
        const hw::Transform& t = vc->transform();
        const hw::Vec3 p = t.position();
        const hw::Vec3 f = Flat(t.forward());
        advance(p, f);
        hw::DrivingInput in;
        const float v = vc->speed() / hw::VehicleController::kSpeedometerPerMetrePerSecond;
        float wanted = 0.f;
        if (target_) {
            hw::Vec3 gap = target_->transform().position() - p;
            gap.y = 0.f;
            const hw::Vec3 to = Flat(gap);
            const float angle = std::atan2(glm::cross(f, to).y, glm::dot(f, to));
            // With x right and z forward, a target to the right gives a positive angle.
            in.steer = std::clamp(glm::degrees(angle) / 25.f, -1.f, 1.f);
            const TrafficManager* tm = TrafficManager::instance.get();
            wanted = tm && !tm->inCity ? highwaySpeed : citySpeed;
            if (std::abs(in.steer) > 0.6f) wanted = std::min(wanted, 7.f);
            wanted = std::min(wanted, trafficAhead(p, t.forward()));
            if (red(*target_))
                wanted = std::min(wanted, std::max(0.f, (glm::length(gap) - 5.f) * 0.5f));
        }
        if (v < wanted - 0.5f) {
            in.throttle = std::clamp((wanted - v) * 0.3f, 0.2f, 1.f);
        } else if (v > wanted + 1.f && v > 0.5f) {
            in.brake = std::clamp((v - wanted) * 0.3f, 0.2f, 1.f);
        }
        hw::ConsoleDriver::Of(engine_, "Player").hold(in);
        watchProgress(p);
    }
    const hw::GameObject* target() const { return target_.get(); }

  private:
    static hw::Vec3 Flat(hw::Vec3 v) {
        v.y = 0.f;
        const float l = glm::length(v);
        return l > 1e-5f ? v / l : hw::Vec3(0.f, 0.f, 1.f);
    }

    // The lane waypoint ahead that runs the truck's way, nearest first.
    hw::GameObject* findStart(const hw::Vec3& p, const hw::Vec3& f) const {
        hw::GameObject* best = nullptr;
        float bestScore = std::numeric_limits<float>::infinity();
        for (hw::GameObject* n : engine_.findAllWithTag("Node")) {
            const hw::Vec3 d = n->transform().position() - p;
            const float ahead = glm::dot(Flat(d), f);
            if (glm::length(d) > 40.f || ahead < 0.3f) continue;
            if (glm::dot(Flat(n->transform().forward()), f) < 0.5f) continue;
            const float score = glm::length(d) - 10.f * ahead;
            if (score < bestScore) {
                bestScore = score;
                best = n;
            }
        }
        return best;
    }

    static hw::GameObject* first(const hw::GameObject& node) {
        const Waypoint* w = node.getComponent<Waypoint>();
        if (!w || w->possibleNodes.empty()) return nullptr;
        return w->possibleNodes[0].get();
    }
    // Whether the lanes from `node` leave its piece, instead of turning back at a
    // street's end.
    static const hw::Transform* Piece(const hw::GameObject& o) {
        const hw::Transform* t = &o.transform();
        while (t->parent())
            t = t->parent();
        return t;
    }
    static bool leadsOut(const hw::GameObject& node) {
        const hw::Transform* piece = Piece(node);
        const hw::GameObject* n = &node;
        for (int i = 0; i < 80 && n; ++i) {
            if (Piece(*n) != piece) return true;
            n = first(*n);
        }
        return false;
    }
    // The first way on; at a crossing the first arm that leads to a road.
    static hw::GameObject* next(const hw::GameObject& node) {
        const Waypoint* w = node.getComponent<Waypoint>();
        if (!w || w->possibleNodes.empty()) return nullptr;
        if (w->manual && w->trafficNode)
            for (const auto& option : w->possibleNodes)
                if (option && leadsOut(*option)) return option.get();
        return w->possibleNodes[0].get();
    }

    static bool red(const hw::GameObject& node) {
        const Waypoint* w = node.getComponent<Waypoint>();
        return w && w->trafficNode && w->redLight;
    }
    void advance(const hw::Vec3& p, const hw::Vec3& f) {
        if (!target_ || !target_->activeInHierarchy()) target_ = findStart(p, f);
        for (int i = 0; i < 4 && target_; ++i) {
            const hw::Vec3 d = target_->transform().position() - p;
            if (std::hypot(d.x, d.z) > 11.f && glm::dot(d, f) > 2.f) break;
            if (red(*target_) && glm::dot(d, f) > 0.f) break;  // wait at the stop line
            hw::GameObject* n = next(*target_);
            if (!n || !n->activeInHierarchy()) break;
            target_ = n;
        }
    }

    // The pace that keeps the truck behind a car ahead: rays from both front
    // corners and the middle, so that a car across the truck's way is seen too.
    float trafficAhead(const hw::Vec3& p, const hw::Vec3& forward) const {
        float pace = std::numeric_limits<float>::infinity();
        const hw::Vec3 right = glm::normalize(glm::cross(hw::Vec3(0.f, 1.f, 0.f), forward));
        for (float side : {-1.4f, 0.f, 1.4f})
            for (const auto& hit : hw::PhysicsWorld::Of(engine_).raycastAll(
                     p + hw::Vec3(0.f, 0.3f, 0.f) + 4.f * forward + side * right, forward, 45.f,
                     hw::CollisionGroup::AllButMarkers)) {
                const hw::GameObject* o = hit.gameObject.get();
                if (!o || !o->compareTag("TrafficCar")) continue;
                pace = std::min(pace, std::max(0.f, (hit.distance - 7.f) * 0.5f));
            }
        return pace;
    }

    void watchProgress(const hw::Vec3& p) {
        const double now = engine_.time().time;
        // A second crash soon after one: the truck is caught on something off the lane.
        const GameMaster* gm = GameMaster::instance.get();
        const hw::VehicleController* vc = gm ? gm->vehicle() : nullptr;
        if (vc && vc->crashCount() != crashes_) {
            crashes_ = vc->crashCount();
            if (now - lastCrash_ < 8.0 && target_) {
                Teleport(engine_, target_->path());
                ++teleports;
            }
            lastCrash_ = now;
        }
        if (glm::length(p - lastPlace_) > 5.f) {
            lastPlace_ = p;
            lastMoved_ = now;
            return;
        }
        if (now - lastMoved_ < stuckSeconds || !target_) return;
        Teleport(engine_, target_->path());
        ++teleports;
        lastMoved_ = now;
    }

    hw::Engine& engine_;
    hw::Handle<hw::GameObject> target_;
    hw::Vec3 lastPlace_{0.f};
    int crashes_ = 0;
    double lastCrash_ = -100.0;
    double lastMoved_ = 0.0;
};

}  // namespace haulway::testing
