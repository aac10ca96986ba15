#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ValueRules.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/GameEvents.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/RoadRoute.h"
#include "game/speed/SpeedLimitManager.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficManager.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

constexpr const char* ObjectName = "Autopilot";
constexpr float PerMetrePerSecond = hw::VehicleController::kSpeedometerPerMetrePerSecond;
constexpr float Comfort = 2.2f;    // m/s^2 of braking the speed plan counts on
constexpr float HardBrake = 4.5f;  // m/s^2 it may brake for a light it cannot pass
constexpr float SideGrip = 2.6f;   // m/s^2 across the way in a curve
constexpr float TowingSideGrip = 2.2f;
constexpr float Horizon = 220.f;       // metres of the plan the speed plan reads
constexpr float TrafficReach = 120.f;  // metres ahead it watches for cars on its way
constexpr float TrafficBrake = 3.5f;   // m/s^2 it may brake for a car ahead
constexpr float CarHalfLength = 2.6f;
constexpr float CarHalfWidth = 1.f;
constexpr float TruckHalfWidth = 1.3f;
constexpr float PassBy = 0.3f;      // metres the truck's body keeps from a car it passes
constexpr float Clearance = 2.7f;   // metres from the way's centre line a car stands clear
constexpr float Gap = 3.f;          // metres it stops short of a car ahead
constexpr float StopShort = 5.f;    // metres from the truck's front to a stop line it waits at
constexpr float TruckFront = 3.5f;  // metres from the truck's centre to its front
constexpr float BackOffSeconds = 5.f;
constexpr float DeadlockSeconds = 3.f;  // it waits for a car that waits for it
constexpr float DeadlockBack = 1.2f;    // seconds it backs then
constexpr float OnwardAfter = 4.f;      // seconds without a way before it drives on along the lane
constexpr float OnwardMetres = 60.f;
constexpr float CreepAfter = 6.f;  // seconds without a way before it draws ahead
constexpr float CreepSeconds = 2.f;
constexpr int MostOnwards = 12;       // drives on along the lane before it gives up
constexpr float LooseMargin = 0.15f;  // metres to fixed things of a way that only just clears
constexpr float LimitAhead = 12.f;    // metres before a limited piece it is at the limit

// Where `t` stands in the piece shown around it, and which way it faces there.
std::string WhereIn(const hw::Transform& t) {
    const TilesMaster* tiles = TilesMaster::instance.get();
    const hw::GameObject* piece = !tiles              ? nullptr
                                  : tiles->activeCity ? &tiles->activeCity->gameObject()
                                  : tiles->activeTile ? &tiles->activeTile->gameObject()
                                                      : nullptr;
    if (!piece) return "on the road";
    const hw::Vec3 l = piece->transform().inverseTransformPoint(t.position());
    const hw::Vec3 fw = piece->transform().inverseTransformDirection(t.forward());
    char line[160];
    std::snprintf(line, sizeof line, "%s at %.1f, %.1f facing %.0f", piece->name().c_str(), l.x,
                  l.z, glm::degrees(std::atan2(fw.x, fw.z)));
    return line;
}

hw::Vec3 Flat(hw::Vec3 v) {
    v.y = 0.f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : hw::Vec3(0.f, 0.f, 1.f);
}

float FlatDistance(const hw::Vec3& a, const hw::Vec3& b) {
    return glm::length(hw::Vec3(a.x - b.x, 0.f, a.z - b.z));
}

// The point of segment a..b nearest to p (on the ground plane) and how far along it lies.
float Project(const hw::Vec3& p, const hw::Vec3& a, const hw::Vec3& b, hw::Vec3& on) {
    hw::Vec3 ab = b - a;
    ab.y = 0.f;
    const float l2 = glm::dot(ab, ab);
    float t = l2 > 1e-6f ? glm::dot(hw::Vec3(p.x - a.x, 0.f, p.z - a.z), ab) / l2 : 0.f;
    on = a + std::clamp(t, 0.f, 1.f) * (b - a);
    return t;
}

// The speed from which braking at `decel` stops `metres` on, or slows to `end` there.
float Reach(float metres, float end, float decel) {
    return std::sqrt(end * end + 2.f * decel * std::max(0.f, metres));
}

}  // namespace

Autopilot& Autopilot::Of(hw::Engine& engine) {
    if (Autopilot* a = Find(engine)) return *a;
    return engine.createObject(ObjectName).addComponent<Autopilot>();
}

Autopilot* Autopilot::Find(hw::Engine& engine) {
    hw::GameObject* o = engine.find(ObjectName);
    return o ? o->getComponent<Autopilot>() : nullptr;
}

const char* Autopilot::StateName(State s) {
    switch (s) {
        case State::OFF:
            return "off";
        case State::DRIVING:
            return "driving";
        case State::WAITING_AT_LIGHT:
            return "waiting at a light";
        case State::BEHIND_TRAFFIC:
            return "behind traffic";
        case State::STOPPING:
            return "stopping";
        case State::ARRIVED:
            return "arrived";
        case State::STUCK:
            return "stuck";
    }
    return "?";
}

void Autopilot::Awake() {
    engine().events().subscribe<PieceShown>(*this, [this](const PieceShown& shown) {
        replanSoon_ = true;
        if (memory_) {
            if (shown.city) memory_->forget(&shown.city->gameObject());
            if (shown.tile) memory_->forget(&shown.tile->gameObject());
        }
    });
}

hw::VehicleController* Autopilot::truck() const {
    GameMaster* gm = GameMaster::instance.get();
    return gm ? gm->vehicle() : nullptr;
}

void Autopilot::driveTo(AutopilotGoal goal) {
    // The console's held input would fight for the seat: the autopilot drives now.
    hw::ConsoleDriver::Of(engine(), "Player").release();
    goal_ = std::move(goal);
    state_ = State::DRIVING;
    exitPiece_ = nullptr;
    exitRoad_ = nullptr;
    havePlan_ = false;
    tries_ = 0;
    stillFor_ = blockedFor_ = backingFor_ = waitedFor_ = creepFor_ = 0.f;
    noPlanFor_ = 0.f;
    onwards_ = 0;
    stuckReason_.clear();
    towCheck_ = 0.f;
    keepSeat();
}

void Autopilot::off() {
    state_ = State::OFF;
    havePlan_ = false;
    if (hw::VehicleController* v = vehicle_.get(); v && drives(*v)) v->driver = displaced_;
    vehicle_.reset();
    displaced_.reset();
}

void Autopilot::keepSeat() {
    hw::VehicleController* vc = truck();
    if (!vc) return;
    if (vehicle_.get() == vc) {
        // Someone else took this truck's seat (the console's input): they drive now.
        if (!drives(*vc)) {
            vehicle_.reset();
            off();
        }
        return;
    }
    // A new truck (a truck change puts the player back in the seat): sit in it.
    vehicle_ = vc;
    displaced_ = vc->driver;
    takeSeat(*vc);
}

void Autopilot::Update() {
    if (state_ == State::OFF) return;
    keepSeat();
    if (state_ == State::OFF) return;
    const float dt = engine().time().deltaTime;
    if ((towCheck_ -= dt) <= 0.f) {
        towCheck_ = 1.f;
        towing_ = engine().findWithTag("Trailer") != nullptr;
        if (GameMaster* gm = GameMaster::instance.get(); gm && gm->speedLimitGO)
            limitInForce_ = gm->speedLimitGO->activeInHierarchy();
    }
    if (state_ == State::ARRIVED || state_ == State::STUCK) return;
    replanIn_ -= dt;
    bool need = (!havePlan_ && replanIn_ <= 0.f) || (replanSoon_ && replanIn_ <= 0.f);
    if (havePlan_ && !plan_.stops && plan_.lengthFrom(segment_) < 80.f && replanIn_ <= 0.f)
        need = true;
    if (need && backingFor_ <= 0.f && creepFor_ <= 0.f) plan();
}

const hw::GameObject* Autopilot::exitNode() const {
    const TilesMaster* tm = TilesMaster::instance.get();
    const hw::VehicleController* vc = truck();
    if (!tm || !vc) return nullptr;
    const hw::Vec3 p = vc->transform().position();
    const Road* road = nullptr;
    bool byStart = false;
    if (const City* city = goal_.city.get()) {
        const auto way = RoadRoute::Find(*tm, p, *city, goal_.position());
        if (!way || !way->road) return nullptr;
        road = way->road;
        byStart = way->byStart;
    } else if (const Tile* tile = goal_.tile.get(); tile && tile->parentRoad) {
        // A place on a road that is not laid out: to the nearer end of its road, and in.
        const Road& r = *tile->parentRoad;
        const City* here = tm->activeCity.get();
        if (here && (r.startCity() == here || r.finishCity() == here)) {
            road = &r;
            byStart = r.startCity() == here;
        } else {
            std::optional<RoadRoute::Way> best;
            for (bool start : {true, false}) {
                const City* end = start ? r.startCity() : r.finishCity();
                const auto& con = start ? r.startCityCon : r.finishCityCon;
                if (!end || !con) continue;
                auto way = RoadRoute::Find(*tm, p, *end, con->transform().position());
                if (way && way->road && (!best || way->metres < best->metres)) best = way;
            }
            if (!best) return nullptr;
            road = best->road;
            byStart = best->byStart;
        }
    }
    // The exit chosen in this piece stands while the truck is in it.
    const void* piece = tm->activeCity ? static_cast<const void*>(tm->activeCity.get())
                                       : static_cast<const void*>(tm->activeTile.get());
    if (piece == exitPiece_ && exitRoad_) {
        road = exitRoad_;
        byStart = exitByStart_;
    } else if (road) {
        exitPiece_ = piece;
        exitRoad_ = road;
        exitByStart_ = byStart;
    }
    if (!road || road->tiles.empty()) return nullptr;
    const Tile* first = road->tiles.front().get();
    const Tile* last = road->tiles.back().get();
    if (tm->activeCity) {
        // Out of the city onto the road's end here: its first waypoint on the way in.
        const Tile* end = byStart ? first : last;
        const auto& con = byStart ? end->rearCon : end->frontCon;
        return con && con->rightIn ? &con->rightIn->gameObject() : nullptr;
    }
    // Along the road to its end: into the city there when it is shown, else to the
    // lane's end on the furthest tile laid out that way.
    const auto& cityCon = byStart ? road->startCityCon : road->finishCityCon;
    const City* endCity = byStart ? road->startCity() : road->finishCity();
    if (endCity && endCity->active && cityCon && cityCon->rightIn)
        return &cityCon->rightIn->gameObject();
    // From the truck's tile toward that end, as far as the road is laid out.
    const hw::GameObject* furthest = nullptr;
    const int n = static_cast<int>(road->tiles.size());
    int k = 0;
    while (k < n && road->tiles[static_cast<size_t>(k)].get() != tm->activeTile.get())
        ++k;
    if (k == n) return nullptr;
    for (; k >= 0 && k < n; k += byStart ? -1 : 1) {
        const Tile* t = road->tiles[static_cast<size_t>(k)].get();
        if (!t || !t->active) break;
        const auto& con = byStart ? t->rearCon : t->frontCon;
        if (con && con->rightOut) furthest = &con->rightOut->gameObject();
    }
    return furthest;
}

void Autopilot::plan() {
    hw::VehicleController* vc = truck();
    if (!vc) return;
    const hw::Vec3 p = vc->transform().position();
    const hw::Vec3 f = Flat(vc->transform().forward());
    replanSoon_ = false;
    replanIn_ = 0.5f;
    std::optional<LanePlan> next;
    if (!memory_) memory_ = std::make_unique<PlanMemory>(engine());
    const TruckShape shape = TruckShape::Of(engine(), *vc);
    const LanePlan::Setting setting{engine(), p, f, shape, *memory_};
    const TilesMaster* tm = TilesMaster::instance.get();
    const bool inGoalCity = goal_.wholeCity && tm && tm->activeCity.get() == goal_.city.get();
    if (goal_.shown() && !goal_.wholeCity) next = LanePlan::ToPlace(setting, goal_.position());
    if (inGoalCity && havePlan_ && !plan_.stops) {
        // In the city it was to reach: it stops on its lane a little way in.
        float ahead = 0.f;
        for (size_t k = segment_; k < plan_.points.size(); ++k) {
            ahead += FlatDistance(plan_.points[k - 1].at, plan_.points[k].at);
            if (ahead > 25.f && plan_.points[k].node && !plan_.points[k].light) {
                plan_.points.resize(k + 1);
                plan_.stops = true;
                goal_.point = plan_.points[k].node;
                return;
            }
        }
    }
    if (inGoalCity) {
        if (!havePlan_) {
            state_ = State::ARRIVED;  // held up in the city it was sent to: it is there
            engine().events().publish(AutopilotArrived{goal_.name});
        }
        return;
    }
    if (!next)
        if (const hw::GameObject* node = exitNode()) next = LanePlan::ToNode(setting, *node);
    bool onward = false;
    if (!next && noPlanFor_ >= 2.f) {
        // No way keeps its room: one that only just clears the fixed things and lets the
        // trailer fold as far as its coupling goes.
        TruckShape loose = shape;
        loose.mostFold = 180.f;
        LanePlan::Setting tight{engine(), p, f, loose, *memory_, LooseMargin};
        if (goal_.shown() && !goal_.wholeCity) next = LanePlan::ToPlace(tight, goal_.position());
        if (!next)
            if (const hw::GameObject* node = exitNode()) next = LanePlan::ToNode(tight, *node);
        // Still none (a trailer folded by a back-off, a way in that does not fit from
        // here): on along the lane through the next crossing, looking again as it goes.
        if (!next && noPlanFor_ >= OnwardAfter && onwards_ < MostOnwards) {
            next = LanePlan::Onward(tight, OnwardMetres);
            onward = next.has_value();
        }
    }
    if (!next) {
        // Nothing to drive yet (the road still coming out); keep what it had. Standing
        // where no way on keeps clear of what is around it, it backs off a little first.
        noPlanFor_ += 0.5f;
        if (!havePlan_ && noPlanFor_ >= 1.5f && noPlanFor_ < 2.f && vc->speed() < 1.f &&
            roomBehind(*vc) > 3.f) {
            backingFor_ = 2.5f;
            ++backOffs_;
        }
        // Still none, even on along the lane (a trailer folded by the back-off): it
        // draws a few metres straight ahead, where there is room, which straightens the
        // trailer and shows the lanes from another place.
        if (!havePlan_ && noPlanFor_ >= CreepAfter && std::fmod(noPlanFor_, 4.f) == 0.f &&
            vc->speed() < 1.f && roomAhead(*vc) > 6.f)
            creepFor_ = CreepSeconds;
        if (noPlanFor_ > 20.f) giveUp("no way to " + goal_.name + " from here");
        return;
    }
    if (onward) {
        ++onwards_;
        noPlanFor_ = 2.f;  // a way to the goal is looked for again as it drives on
    } else {
        noPlanFor_ = 0.f;
        onwards_ = 0;
    }
    plan_ = std::move(*next);
    if (plan_.stops) {
        plan_.points.back().limited =
            goal_.city.get() != nullptr || (goal_.tile && goal_.tile->speedLimit);
    }
    // By a car that stands in the lane: the way swings over the other lane beside it.
    if (passing_)
        for (LanePlan::Point& pt : plan_.points) {
            const float d = FlatDistance(pt.at, passBy_);
            if (d > 18.f) continue;
            const size_t i = static_cast<size_t>(&pt - plan_.points.data());
            const hw::Vec3 ahead = Flat(plan_.points[std::min(i + 1, plan_.points.size() - 1)].at -
                                        plan_.points[i > 0 ? i - 1 : 0].at);
            pt.at +=
                3.8f * std::clamp((18.f - d) / 6.f, 0.f, 1.f) * hw::Vec3(-ahead.z, 0.f, ahead.x);
            pt.light = {};
            if (pt.node) {
                pt.drawn = true;
                pt.local = pt.node->transform().inverseTransformPoint(pt.at);
            }
        }
    havePlan_ = true;
    segment_ = 1;
    ++plans_;
    if (state_ == State::STUCK) state_ = State::DRIVING;
}

float Autopilot::trafficAhead(const hw::Vec3& p, const hw::Vec3& f, float along, float v,
                              bool& blockedStill) const {
    const TrafficManager* tm = TrafficManager::instance.get();
    float pace = std::numeric_limits<float>::infinity();
    blockerWaits_ = false;
    if (!tm) return pace;
    const auto& pts = plan_.points;
    // Where a place `q` lies on the way ahead (metres from the truck) and the way's heading
    // there; false when it is off the way.
    // The way's stretches ahead, measured once for all the cars: where each starts, its
    // level direction and length, and the metres from the truck to its start.
    struct Stretch {
        hw::Vec2 a, dir;
        float length, from;
    };
    std::vector<Stretch> way;
    way.reserve(64);
    {
        float s = -along;
        for (size_t k = segment_; k < pts.size() && s < TrafficReach; ++k) {
            const hw::Vec2 a(pts[k - 1].at.x, pts[k - 1].at.z), b(pts[k].at.x, pts[k].at.z);
            const float length = glm::length(b - a);
            way.push_back({a, length > 1e-5f ? (b - a) / length : hw::Vec2(0.f, 1.f), length, s});
            s += length;
        }
    }
    float bestSide = Clearance;
    auto onWay = [&](const hw::Vec3& q, const hw::Vec3& cf, float& at, hw::Vec3& dir) {
        bestSide = Clearance + CarHalfLength;
        bool found = false;
        const hw::Vec2 q2(q.x, q.z);
        for (const Stretch& w : way) {
            const hw::Vec2 d = q2 - w.a;
            const float u = glm::dot(d, w.dir);  // metres along the stretch
            if (u < -0.05f * w.length || u > 1.05f * w.length) continue;
            const hw::Vec2 on = w.a + std::clamp(u, 0.f, w.length) * w.dir;
            const float side = glm::length(q2 - on);
            if (side >= bestSide) continue;
            // A car standing across the way reaches nearer to its middle than one along it.
            const float across = std::abs(cf.x * w.dir.y - cf.z * w.dir.x);
            const float clear = Clearance + (CarHalfLength - CarHalfWidth) * across;
            if (side < clear) {
                bestSide = side;
                at = w.from + std::clamp(u, 0.f, w.length);
                dir = hw::Vec3(w.dir.x, 0.f, w.dir.y);
                found = true;
            }
        }
        return found && at >= 0.f;
    };
    for (hw::GameObject* car : tm->activeCars()) {
        const hw::Vec3 c = car->transform().position();
        if (FlatDistance(c, p) > TrafficReach + 10.f) continue;
        const AI* ai = car->getComponent<AI>();
        const float carSpeed = ai ? ai->speed : 0.f;
        const hw::Vec3 cf = Flat(car->transform().forward());
        float at = 0.f;
        hw::Vec3 dir = f;
        bool blocks = onWay(c, cf, at, dir);
        if (blocks) {
            // A car that stands because it waits for the truck lets it by, where the truck's
            // body passes clear of it.
            const float across = std::abs(glm::cross(cf, dir).y);
            const float reach = CarHalfWidth + (CarHalfLength - CarHalfWidth) * across;
            if (carSpeed < 0.5f && ai && ai->waitsForTruck() &&
                bestSide > TruckHalfWidth + PassBy + reach)
                blocks = false;
        } else if (carSpeed > 1.f) {
            // A car coming across the way (at a crossing, or across the lane the truck turns
            // in over): where it will be when the truck gets there.
            for (float t = 0.5f; t <= 2.5f && !blocks; t += 0.5f) {
                float ahead = 0.f;
                hw::Vec3 d;
                if (!onWay(c + cf * carSpeed * t, cf, ahead, d)) continue;
                if (std::abs(glm::dot(cf, d)) > 0.85f) break;  // along the way: not across
                if (std::abs(ahead / std::max(v, 1.f) - t) < 1.5f) {
                    blocks = true;
                    at = ahead;
                }
            }
        }
        if (!blocks) continue;
        // The cars stop at once (for a light, a car, the truck): the truck keeps the room
        // it needs to stop behind one that does.
        // One coming at the truck stops once the truck is in its look-ahead: the truck stops
        // further off than that, counting the ground the car still covers meanwhile.
        const float toward = -carSpeed * glm::dot(cf, dir);
        const float room =
            TruckFront + (toward > 1.f ? AI::LookAhead + 2.f + toward : CarHalfLength + Gap);
        const float allowed = Reach(at - room, 0.f, TrafficBrake);
        if (allowed < pace) {
            pace = allowed;
            // It stands and waits for the truck, and holds the truck where it stands.
            blockerWaits_ = carSpeed < 0.5f && ai && ai->waitsForTruck() && allowed < 0.05f;
            blockedStill = carSpeed < 0.5f;
            blocker_ = c;
        }
    }
    return pace;
}

bool Autopilot::oncoming(const hw::Vec3& at, const hw::Vec3& f, float across) const {
    const TrafficManager* tm = TrafficManager::instance.get();
    if (!tm) return false;
    const hw::Vec3 left(-f.z, 0.f, f.x);
    for (hw::GameObject* car : tm->activeCars()) {
        const AI* ai = car->getComponent<AI>();
        const hw::Vec3 d = car->transform().position() - at;
        const float ahead = glm::dot(hw::Vec3(d.x, 0.f, d.z), f);
        const float side = glm::dot(d, left);
        // Coming along the lanes the way crosses, or driving by beside it.
        const bool moving = ai && ai->speed > 1.f;
        const bool toward = glm::dot(Flat(car->transform().forward()), f) < -0.5f;
        if (moving && side > -4.f && side < across + 4.f &&
            ((toward && ahead > -8.f && ahead < 70.f) || (ahead > -20.f && ahead < 15.f)))
            return true;
    }
    return false;
}

float Autopilot::allowedSpeed(const hw::VehicleController& vc, float along, bool& light,
                              bool& traffic, bool& blockedStill) {
    const float top = vc.topSpeed / PerMetrePerSecond;
    const float limit = (SpeedLimitManager::Limit - speedMargin) / PerMetrePerSecond;
    const float open = std::max(2.f, top - cruiseMargin / PerMetrePerSecond);
    const float v = vc.speed() / PerMetrePerSecond;
    const auto& pts = plan_.points;
    const hw::Vec3 p = vc.transform().position();
    const bool limitedHere = limitInForce_ || (segment_ < pts.size() && pts[segment_].limited);
    float want = limitedHere ? std::min(open, limit) : open;
    const float grip = towing_ ? TowingSideGrip : SideGrip;
    const float front = TruckFront;
    float s = -along;
    for (size_t k = segment_; k < pts.size() && s < Horizon; ++k) {
        s += FlatDistance(pts[k - 1].at, pts[k].at);
        if (s < 0.f) continue;
        if (pts[k].limited && !limitedHere)
            want = std::min(want, Reach(s - LimitAhead, std::min(open, limit), Comfort));
        // The curve at this point: its turn over the segments beside it.
        if (k > 0 && k + 1 < pts.size()) {
            const hw::Vec3 in = pts[k].at - pts[k - 1].at, out = pts[k + 1].at - pts[k].at;
            const float turn = std::acos(std::clamp(glm::dot(Flat(in), Flat(out)), -1.f, 1.f));
            if (turn > 0.01f) {
                const float span = 0.5f * (FlatDistance(pts[k].at, pts[k - 1].at) +
                                           FlatDistance(pts[k + 1].at, pts[k].at));
                const float radius = span / turn;
                const float curve = std::max(3.f, std::sqrt(grip * radius));
                want = std::min(want, Reach(s, curve, Comfort));
            }
        }
        if (const TrafficLight* l = pts[k].light.get()) {
            // Red, or green but turning red before the truck is through: it stops short of
            // the line, unless it is too close to stop there even braking hard.
            // Well short of the line: the cars that turn into the street swing wide there.
            const float stopAt = s - front - StopShort;
            const float clear = std::max(0.f, stopAt) + front + 25.f + (towing_ ? 12.f : 0.f);
            // At its pace, or pulling away from the line.
            const float through = v > 4.f ? clear / v : std::sqrt(2.f * clear / 1.5f);
            const bool hold = l->redLight || l->Timer < through;
            const bool canStop = v * v <= 2.f * HardBrake * std::max(0.f, stopAt + 1.f);
            if (hold && canStop && stopAt > -1.5f) {
                const float pace = stopAt < 0.5f ? 0.f : Reach(stopAt, 0.f, Comfort);
                if (pace < want) {
                    want = pace;
                    light = true;
                }
            }
        }
    }
    // A way across the lanes running back (a turn round, over to a place on the left): it
    // waits at its start for those lanes to be clear of cars coming.
    {
        float at = -along;
        for (size_t k = segment_ - 1; k < pts.size() && at < 40.f; ++k) {
            if (k >= segment_) at += FlatDistance(pts[k - 1].at, pts[k].at);
            if (pts[k].crosses <= 0.f || at < -1.f) continue;
            const size_t on = std::min(k + 1, pts.size() - 1);
            const hw::Vec3 from = k > 0 ? pts[k - 1].at : pts[k].at;
            if (oncoming(pts[k].at, Flat(pts[on].at - from), pts[k].crosses))
                want = std::min(want, at < 0.5f ? 0.f : Reach(at, 0.f, Comfort));
            break;
        }
    }
    if (plan_.stops) {
        // To the place itself while it is still ahead of the truck, also where the truck
        // came off the line of the way beside it.
        const hw::Vec3 f = Flat(vc.transform().forward());
        const float ahead = glm::dot(pts.back().at - p, f);
        want = std::min(want, Reach(std::max(s, std::min(ahead, 6.f)), 0.f, Comfort));
    }
    const float pace = trafficAhead(p, Flat(vc.transform().forward()), along, v, blockedStill);
    if (pace < want) {
        want = pace;
        traffic = true;
        light = false;
    }
    return want;
}

void Autopilot::follow(const hw::VehicleController& vc, hw::DrivingInput& in) {
    const hw::Transform& t = vc.transform();
    const hw::Vec3 p = t.position();
    const hw::Vec3 f = Flat(t.forward());
    if (plan_.stops && goal_.point) plan_.points.back().at = goal_.position();
    auto& pts = plan_.points;
    // The segment the truck is on (segment k runs from point k-1 to point k): the nearest
    // of the next few.
    float along = 0.f;  // metres past the start of that segment
    {
        float best = std::numeric_limits<float>::infinity();
        size_t bestK = segment_;
        for (size_t k = segment_; k < pts.size() && k < segment_ + 8; ++k) {
            hw::Vec3 on;
            const float tt = Project(p, pts[k - 1].at, pts[k].at, on);
            const float d = FlatDistance(p, on) + (tt > 1.f && k + 1 < pts.size() ? 2.f : 0.f);
            if (d < best) {
                best = d;
                bestK = k;
                along = std::clamp(tt, 0.f, 1.f) * FlatDistance(pts[k - 1].at, pts[k].at);
            }
        }
        segment_ = bestK;
    }
    const float v = vc.speed() / PerMetrePerSecond;
    // Pure pursuit: the point `reach` metres on along the way, from the rear axle.
    float minZ = 0.f, maxZ = 0.f;
    for (const hw::VehicleWheel& w : vc.wheels()) {
        minZ = std::min(minZ, w.anchor.z);
        maxZ = std::max(maxZ, w.anchor.z);
    }
    const float wheelbase = std::max(2.f, maxZ - minZ);
    const hw::Vec3 rear = p + f * minZ;
    const float reach = std::clamp(4.f + 0.45f * v, 6.f, 15.f);
    hw::Vec3 aim = pts.back().at;
    {
        hw::Vec3 cur;
        Project(p, pts[segment_ - 1].at, pts[segment_].at, cur);
        float left = reach;
        for (size_t k = segment_; k < pts.size(); ++k) {
            const float d = FlatDistance(cur, pts[k].at);
            if (d >= left) {
                aim = cur + (pts[k].at - cur) * (left / d);
                break;
            }
            left -= d;
            cur = pts[k].at;
        }
    }
    const hw::Vec3 look = hw::Vec3(aim.x - rear.x, 0.f, aim.z - rear.z);
    const float lookLength = std::max(1.f, glm::length(look));
    const float alpha = std::atan2(glm::cross(f, look).y, glm::dot(f, look));
    const float wheel = std::atan2(2.f * wheelbase * std::sin(alpha), lookLength);
    const float top = std::max(1.f, vc.topSpeed / PerMetrePerSecond);
    const float steerRange =
        vc.maxSteerAngle * glm::mix(1.f, vc.highSpeedSteerFactor, std::clamp(v / top, 0.f, 1.f));
    in.steer = std::clamp(glm::degrees(wheel) / std::max(1.f, steerRange), -1.f, 1.f);

    bool light = false, traffic = false, blockedStill = false;
    const float want = allowedSpeed(vc, along, light, traffic, blockedStill);
    targetSpeed_ = want * PerMetrePerSecond;
    const float end =
        plan_.stops ? plan_.lengthFrom(segment_) + FlatDistance(p, pts[segment_].at) : 1e9f;
    if (plan_.stops && segment_ + 1 == pts.size() && v < 0.5f && want < 0.25f &&
        FlatDistance(p, pts.back().at) > 3.f) {
        // Stopped beside the place it missed: a new way to it from here.
        havePlan_ = false;
        return;
    }
    // Sent to a city and in it, held up short of where it meant to stop: it is there.
    const TilesMaster* tm = TilesMaster::instance.get();
    const bool inGoalCity = goal_.wholeCity && tm && tm->activeCity.get() == goal_.city.get();
    if ((plan_.stops && FlatDistance(p, pts.back().at) < 3.f && v < 0.5f) ||
        (inGoalCity && plan_.stops && traffic && v < 0.5f)) {
        state_ = State::ARRIVED;
        in = {};
        engine().events().publish(AutopilotArrived{goal_.name});
        return;
    }
    state_ = traffic                     ? State::BEHIND_TRAFFIC
             : light                     ? State::WAITING_AT_LIGHT
             : plan_.stops && end < 40.f ? State::STOPPING
                                         : State::DRIVING;
    const float err = want - v;
    if (want < 0.25f && v < 0.6f) {
        // To a standstill, where the truck holds itself; the brake alone at a crawl would
        // reverse, so a breath of throttle keeps it a brake.
        if (v > 0.05f) {
            in.brake = 1.f;
            in.throttle = 0.001f;
        }
    } else if (err > -0.3f) {
        in.throttle = std::clamp(0.04f + 0.006f * v + 0.35f * err, 0.f, 1.f);
    } else if (err < -0.6f && v > 0.6f) {
        in.brake = std::clamp(0.5f * (-err - 0.3f), 0.05f, 1.f);
    }
    const float dt = 1.f / 60.f;
    watchProgress(vc, traffic && blockedStill ? 0.f : want, dt);
    blockedFor_ = traffic && blockedStill ? blockedFor_ + dt : 0.f;
    // (Also where a light would hold it there too.)
    waitedFor_ = blockerWaits_ && v < 0.3f ? waitedFor_ + dt : 0.f;
    if (waitedFor_ > DeadlockSeconds && roomBehind(vc) > 3.f) {
        // The car in its way waits for the truck, which waits for the car: the truck backs
        // a little, out of the car's look-ahead, and the car goes first.
        waitedFor_ = 0.f;
        backingFor_ = DeadlockBack;
        ++backOffs_;
        return;
    }
    if (blockedFor_ > blockedSeconds) {
        blockedFor_ = 0.f;
        if (!passing_) {
            // Something stands in the lane and does not move: by it on the other side.
            passing_ = true;
            passBy_ = blocker_;
            havePlan_ = false;
            return;
        }
        stillFor_ = stuckSeconds + 1.f;
        watchProgress(vc, 10.f, 0.f);
    }
}

void Autopilot::watchProgress(const hw::VehicleController& vc, float wanted, float dt) {
    const float v = vc.speed() / PerMetrePerSecond;
    stillFor_ = wanted > 1.5f && v < 0.3f ? stillFor_ + dt : (v > 2.f ? 0.f : stillFor_);
    if (stillFor_ <= stuckSeconds) return;
    stillFor_ = 0.f;
    if (++tries_ > retries) {
        giveUp("held up on the way to " + goal_.name);
        return;
    }
    ++backOffs_;
    backingFor_ = BackOffSeconds;
    heldAt_ = vc.transform().position();
    hw::Log::Info("Autopilot: held up on the way to " + goal_.name + "; backing off (try " +
                  std::to_string(tries_) + " of " + std::to_string(retries) + "), " +
                  WhereIn(vc.transform()));
}

void Autopilot::giveUp(std::string reason) {
    state_ = State::STUCK;
    ++timesStuck_;
    stuckReason_ = std::move(reason);
    havePlan_ = false;
    hw::Log::Warning("Autopilot: stuck: " + stuckReason_);
    engine().events().publish(AutopilotStuck{goal_.name, stuckReason_});
}

void Autopilot::noteCrash(const hw::VehicleController* vc) {
    if (crashesSeen_ >= 0 && vc->crashCount() > crashesSeen_) {
        // What the truck met and how they stood, for whoever reads the log: where the truck
        // stands in its piece, and the other in the truck's frame (metres to the right and
        // ahead, its heading against the truck's, its pace).
        const hw::Transform& t = vc->transform();
        char line[320];
        const std::string where = WhereIn(t);
        std::string other = "?";
        if (const hw::GameObject* with = vc->lastCrashWith()) {
            const hw::Vec3 local = t.inverseTransformPoint(with->transform().position());
            const hw::Vec3 wf = with->transform().forward();
            const float heading =
                glm::degrees(std::atan2(glm::dot(wf, t.right()), glm::dot(wf, t.forward())));
            const AI* ai = with->getComponent<AI>();
            std::snprintf(line, sizeof line, "%s (%.1f right, %.1f ahead, turned %.0f, %.1f m/s)",
                          with->path().c_str(), local.x, local.z, heading, ai ? ai->speed : 0.f);
            other = line;
        }
        std::snprintf(line, sizeof line, "Autopilot: crash at %.1f s, %.1f m/s, on the way to %s, ",
                      engine().time().time, vc->lastCrashForce(), goal_.name.c_str());
        hw::Log::Info(line + std::string(StateName(state_)) + " at " +
                      std::to_string(vc->speed()).substr(0, 4) + " m/s, " + where + ", with " +
                      other);
    }
    crashesSeen_ = vc->crashCount();
}

hw::DrivingInput Autopilot::controls() {
    hw::DrivingInput in;
    const hw::VehicleController* vc = vehicle_.get();
    if (!vc || state_ == State::OFF) return in;
    noteCrash(vc);
    if (state_ == State::ARRIVED || state_ == State::STUCK) {
        // Stands where it stopped: to a standstill, where the truck holds itself.
        if (vc->speed() > 0.15f) {
            in.brake = 1.f;
            in.throttle = 0.001f;
        }
        return in;
    }
    const float dt = 1.f / 60.f;
    if (backingFor_ > 0.f) {
        // Back off straight: the brake pedal reverses once the truck stands. Not into
        // what stands behind it.
        backingFor_ -= dt;
        if ((backCheck_ -= dt) <= 0.f) {
            backCheck_ = 0.25f;
            if (roomBehind(*vc) < 1.f) backingFor_ = 0.f;
        }
        in.brake = 1.f;
        if (backingFor_ <= 0.f) {
            havePlan_ = false;
            in.throttle = 0.001f;  // a brake, not a reverse, from here
        }
        return in;
    }
    if (creepFor_ > 0.f) {
        creepFor_ -= dt;
        if ((backCheck_ -= dt) <= 0.f) {
            backCheck_ = 0.25f;
            if (roomAhead(*vc) < 2.f) creepFor_ = 0.f;
        }
        if (vc->speed() < 2.f) in.throttle = 0.4f;
        if (creepFor_ <= 0.f) in.brake = 1.f;
        return in;
    }
    if (!havePlan_ || plan_.points.size() < 2) {
        // No way yet: stand.
        if (vc->speed() > 1.f) in.brake = 0.5f;
        return in;
    }
    // As far ahead as the speed plan and the watch for traffic read it.
    if (!plan_.refresh(segment_ > 0 ? segment_ - 1 : 0, Horizon + 30.f)) {
        havePlan_ = false;
        return in;
    }
    follow(*vc, in);
    // Back on the way: the tries start again once it has driven on well past the place.
    if (tries_ > 0 && FlatDistance(vc->transform().position(), heldAt_) > 40.f) tries_ = 0;
    if (passing_ && FlatDistance(vc->transform().position(), passBy_) > 30.f &&
        glm::dot(vc->transform().position() - passBy_, vc->transform().forward()) > 0.f) {
        passing_ = false;  // by it: back on the lane at the next plan
        replanSoon_ = true;
    }
    return in;
}

float Autopilot::roomBehind(const hw::VehicleController& vc) {
    if (!memory_) memory_ = std::make_unique<PlanMemory>(engine());
    memory_->obstacles.refresh();
    const TruckShape shape = TruckShape::Of(engine(), vc);
    const hw::Transform& t = vc.transform();
    const hw::Vec3 back = -Flat(t.forward());
    // From the truck's back, or its trailer's.
    const float length =
        shape.halfLength + (shape.towing ? -shape.hitch + shape.trailerCentre +
                                               shape.trailerHalfLength - shape.halfLength
                                         : 0.f);
    return memory_->obstacles.clearAhead(t.position() + back * std::max(shape.halfLength, length),
                                         back, shape.halfWidth + 0.3f, 12.f);
}

float Autopilot::roomAhead(const hw::VehicleController& vc) {
    if (!memory_) memory_ = std::make_unique<PlanMemory>(engine());
    memory_->obstacles.refresh();
    const TruckShape shape = TruckShape::Of(engine(), vc);
    const hw::Transform& t = vc.transform();
    const hw::Vec3 ahead = Flat(t.forward());
    return memory_->obstacles.clearAhead(t.position() + ahead * shape.halfLength, ahead,
                                         shape.halfWidth + 0.3f, 12.f);
}

float Autopilot::metresLeft() const {
    if (state_ == State::OFF) return 0.f;
    const hw::VehicleController* vc = truck();
    if (!vc) return 0.f;
    const hw::Vec3 p = vc->transform().position();
    if (havePlan_ && plan_.stops && segment_ < plan_.points.size())
        return FlatDistance(p, plan_.points[segment_].at) + plan_.lengthFrom(segment_);
    const TilesMaster* tm = TilesMaster::instance.get();
    if (tm && goal_.city)
        if (auto way = RoadRoute::Find(*tm, p, *goal_.city, goal_.position())) return way->metres;
    return havePlan_ ? plan_.lengthFrom(segment_) : 0.f;
}

std::vector<std::string> Autopilot::route() const {
    std::vector<std::string> out;
    const TilesMaster* tm = TilesMaster::instance.get();
    const hw::VehicleController* vc = truck();
    if (state_ == State::OFF || !tm || !vc) return out;
    const City* here = tm->activeCity.get();
    if (here) out.push_back(here->gameObject().name());
    if (goal_.city && here != goal_.city.get()) {
        const auto way =
            RoadRoute::Find(*tm, vc->transform().position(), *goal_.city, goal_.position());
        if (!way) return out;
        // Each road, then the city at its far end.
        const City* at = here;
        for (size_t i = 0; i < way->roads.size(); ++i) {
            const Road* r = way->roads[i];
            out.push_back(r->name);
            const City* end = i == 0 && !here ? (way->byStart ? r->startCity() : r->finishCity())
                              : r->startCity() == at ? r->finishCity()
                                                     : r->startCity();
            if (end) out.push_back(end->gameObject().name());
            at = end;
        }
    } else if (goal_.tile && goal_.tile->parentRoad) {
        out.push_back(goal_.tile->parentRoad->name);
    }
    return out;
}

const hw::ExposedType& Autopilot::Exposed() {
    static const auto table =
        hw::Exposure<Autopilot>("Autopilot")
            .field("speedMargin", &Autopilot::speedMargin, hw::rules::Between<float>{-40.f, 61.f})
            .field("cruiseMargin", &Autopilot::cruiseMargin, hw::rules::Between<float>{0.f, 60.f})
            .field("stuckSeconds", &Autopilot::stuckSeconds, hw::rules::Between<float>{1.f, 600.f})
            .field("blockedSeconds", &Autopilot::blockedSeconds,
                   hw::rules::Between<float>{1.f, 3600.f})
            .field("retries", &Autopilot::retries, hw::rules::Between<int>{0, 100})
            .property("state", [](const Autopilot& a) { return std::string(StateName(a.state())); })
            .property("goal", [](const Autopilot& a) { return a.goal().name; })
            .property("metresLeft", [](const Autopilot& a) { return a.metresLeft(); })
            .property("targetSpeed", [](const Autopilot& a) { return a.targetSpeed(); })
            .property("backOffs", [](const Autopilot& a) { return a.backOffs(); })
            .property("timesStuck", [](const Autopilot& a) { return a.timesStuck(); })
            .operation("off", [](Autopilot& a) { a.off(); });
    return table;
}

}  // namespace haulway
