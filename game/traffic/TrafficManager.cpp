#include "game/traffic/TrafficManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/base/DriveServices.h"
#include "game/traffic/AI.h"
#include "game/traffic/ShownWaypoints.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

RegisteredInstance<TrafficManager> TrafficManager::instance;

hw::GameObject* TrafficManager::Truck() {
    hw::Engine* engine = hw::Engine::current();
    const DriveServices* drive = engine ? DriveServices::Of(*engine) : nullptr;
    return drive && drive->ready() ? drive->truck() : nullptr;
}

void TrafficManager::singleton() {
    instance.claim(*this);
}

void TrafficManager::AddCar(hw::GameObject* tr) {
    lastSP.emplace_back(tr);
    if (lastSP.size() >= MaxSpawnPoints + 1) lastSP.erase(lastSP.begin());
    SpawnCar(tr);
}

namespace {

// Seconds until a point at `a` from a sphere's centre, moving at `u` against it, leaves
// a sphere of radius `r`; 0 if it is outside already.
float SecondsInside(const hw::Vec3& a, const hw::Vec3& u, float r) {
    const float c = glm::dot(a, a) - r * r;
    if (c >= 0.f) return 0.f;
    const float uu = glm::dot(u, u);
    if (uu < 1e-6f) return std::numeric_limits<float>::infinity();
    const float b = glm::dot(a, u);
    return (-b + std::sqrt(b * b - uu * c)) / uu;
}

hw::Vec3 Flat(hw::Vec3 v) {
    v.y = 0.f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : hw::Vec3(0.f);
}

// Whether the first ways on from `from` run over shown waypoints for `metres`.
bool LeadsOnShown(const hw::GameObject& from, float metres) {
    const hw::GameObject* at = &from;
    hw::Vec3 atPosition = from.transform().position();
    for (int steps = 0; steps < 64 && metres > 0.f; ++steps) {
        const Waypoint* w = at->getComponent<Waypoint>();
        const hw::GameObject* next =
            w && !w->possibleNodes.empty() ? w->possibleNodes[0].get() : nullptr;
        if (!next || !next->activeInHierarchy()) return false;
        const hw::Vec3 nextPosition = next->transform().position();
        metres -= glm::length(nextPosition - atPosition);
        at = next;
        atPosition = nextPosition;
    }
    return true;
}

}  // namespace

hw::GameObject* TrafficManager::firstFreeCar() const {
    for (const auto& c : carPool)
        if (c && !c->activeSelf()) return c.get();
    return nullptr;
}

bool TrafficManager::fitsSpawn(const hw::GameObject& tr, float pace,
                               const hw::GameObject& truck) const {
    // A recorded waypoint may since be gone or hidden with its piece, which
    // another piece may now cover: no car starts on a road that is not there.
    if (!tr.activeInHierarchy()) return false;
    const hw::Transform& t = truck.transform();
    const hw::Vec3 truckAt = t.position();
    const hw::Vec3 at = tr.transform().position();
    const float d = glm::length(at - truckAt);
    const float keep = trafficCollider ? trafficCollider->radius() * KeepShare : 0.f;
    if (d < SpawnClearance || d > keep) return false;
    // Ahead, where the player sees it come.
    if (glm::dot(Flat(at - truckAt), Flat(t.forward())) < std::cos(glm::radians(AheadAngle)))
        return false;
    const Waypoint* spawn = tr.getComponent<Waypoint>();
    if (!spawn || spawn->possibleNodes.empty()) return false;
    // A car with nowhere to go would stand there in view.
    const hw::GameObject* next = spawn->possibleNodes[0].get();
    if (!next || !next->activeInHierarchy()) return false;
    // The way on stays on the shown road for a while: a car that comes to the end of
    // it in no time would have to leave again at once.
    if (!LeadsOnShown(tr, pace * KeepSeconds)) return false;
    // A lane stretch with a car on it is taken.
    const hw::Vec3 nextAt = next->transform().position();
    for (const auto& c : carPool) {
        if (!c || !c->activeSelf()) continue;
        const hw::Vec3 p = c->transform().position();
        if (glm::length(p - at) < OccupiedGap) return false;
        if (glm::length(p - nextAt) < OccupiedGap) return false;
    }
    // Kept for a while: inside the sphere and within reach of the truck, with the car
    // driving on at its pace and the truck at its own.
    const hw::Vec3 way = Flat(nextAt - at);
    hw::Vec3 truckVelocity(0.f);
    if (const auto* body = truck.getComponent<hw::Rigidbody>()) truckVelocity = body->velocity();
    const hw::Vec3 u = pace * way - truckVelocity;
    if (SecondsInside(at - truckAt, u, keep) < KeepSeconds) return false;
    if (trafficCollider) {
        const hw::SphereCollider& s = *trafficCollider;
        const hw::Vec3 centre = s.transform().transformPoint(s.center());
        if (SecondsInside(at - centre, u, s.radius()) < KeepSeconds) return false;
    }
    return true;
}

hw::GameObject* TrafficManager::pickSpawnPoint(float pace) {
    hw::GameObject* truck = Truck();
    if (!truck) return nullptr;
    candidates_.clear();
    const hw::Vec3 truckAt = truck->transform().position();
    const float keep = trafficCollider ? trafficCollider->radius() * KeepShare : 0.f;
    ShownWaypoints::Of(engine()).forEachHeldWithin(truckAt, SpawnClearance, keep, [&](Waypoint& w) {
        candidates_.push_back(&w.gameObject());
    });
    // Drawn at random among the held waypoints at the right distance, until one suits:
    // as good as a draw among those that suit, without weighing every one of them.
    for (int tries = 0; tries < SpawnTries && !candidates_.empty(); ++tries) {
        const size_t i =
            static_cast<size_t>(engine().random().range(0, static_cast<int>(candidates_.size())));
        hw::GameObject* o = candidates_[i];
        if (o->compareTag("Node") && fitsSpawn(*o, pace, *truck)) return o;
        candidates_[i] = candidates_.back();
        candidates_.pop_back();
    }
    return nullptr;
}

hw::Vec3 TrafficManager::onTheRoad(const hw::Vec3& at) {
    constexpr float Above = 3.f, Below = 10.f;
    auto hit =
        hw::PhysicsWorld::Of(engine()).raycast(at + hw::Vec3(0.f, Above, 0.f), {0.f, -1.f, 0.f},
                                               Above + Below, hw::CollisionGroup::Default);
    if (!hit) return at;
    return hit->point + hw::Vec3(0.f, TrafficCars::OriginHeight, 0.f);
}

void TrafficManager::SpawnCar(hw::GameObject* tr) {
    if (activeCount >= static_cast<int>(carPool.size()) || _spawnTimer > 0.f) return;
    hw::GameObject* truck = Truck();
    if (!tr || !truck) return;
    hw::GameObject* car = firstFreeCar();
    AI* ai = car ? car->getComponent<AI>() : nullptr;
    if (!ai) return;
    const float pace = inCity ? ai->citySpeed : ai->highWaySpeed;
    if (!fitsSpawn(*tr, pace, *truck)) return;
    const Waypoint* spawn = tr->getComponent<Waypoint>();
    // On its wheels on the road, from the first frame the player may see it.
    car->transform().setPositionAndRotation(onTheRoad(tr->transform().position()),
                                            tr->transform().rotation());
    ai->curNode = spawn->possibleNodes[0];
    // The car comes from its spawn waypoint: one that does not turn back takes the
    // lane on from there instead of the way behind it.
    ai->preNode = tr;
    HideCar(car);
    car->setActive(true);
    StartRoutine(UnhideCar(car));
    ai->UpdateSpeeds(inCity);
    ++activeCount;
    _spawnTimer = spawnTime;
    for (size_t i = 0; i < carPool.size(); ++i)
        if (carPool[i] == car) tally_.spawned(i, engine().time().time);
}

void TrafficManager::RemoveCar(hw::GameObject* car) {
    if (car) car->setActive(false);
    --activeCount;
}

void TrafficManager::HideCar(hw::GameObject* car) {
    if (!car) return;
    if (auto* own = car->getComponent<hw::MeshRenderer>()) own->setEnabled(false);
    std::vector<hw::MeshRenderer*> parts;
    car->getComponentsInChildren(parts);
    for (hw::MeshRenderer* r : parts)
        r->setEnabled(false);
}

hw::Routine TrafficManager::UnhideCar(hw::Handle<hw::GameObject> car) {
    for (int i = 0; i < UnhideSteps; ++i)
        co_await hw::WaitSeconds(UnhideStep);
    if (!car) co_return;
    if (auto* own = car->getComponent<hw::MeshRenderer>()) own->setEnabled(true);
    std::vector<hw::MeshRenderer*> parts;
    car->getComponentsInChildren(parts);
    for (hw::MeshRenderer* r : parts)
        r->setEnabled(true);
}

void TrafficManager::UpdateSpeeds(bool inCityNow) {
    inCity = inCityNow;
    for (const auto& car : carPool)
        if (car)
            if (AI* ai = car->getComponent<AI>()) ai->UpdateSpeeds(inCity);
    if (trafficCollider) trafficCollider->setRadius(inCity ? CityRadius : HighwayRadius);
}

void TrafficManager::ClearTraffic() {
    activeCount = 0;
    for (const auto& car : carPool)
        if (car) car->setActive(false);
}

hw::GameObject* TrafficManager::FindClosestSP() {
    hw::GameObject* best = &gameObject();
    float bestDistance = 10000.f;
    if (hw::GameObject* truck = Truck()) {
        const hw::Vec3 p = truck->transform().position();
        for (const auto& sp : lastSP) {
            if (!sp || sp == _lastSP) continue;
            const float d = glm::length(sp->transform().position() - p);
            if (d > 40.f && d < bestDistance) {
                bestDistance = d;
                best = sp.get();
            }
        }
    }
    _lastSP = best;
    return best;
}

std::vector<hw::GameObject*> TrafficManager::activeCars() const {
    std::vector<hw::GameObject*> out;
    for (const auto& car : carPool)
        if (car && car->activeSelf()) out.push_back(car.get());
    return out;
}

void TrafficManager::Update() {
    hw::GameObject* truck = Truck();
    if (!truck) return;
    const float dt = engine().time().deltaTime;
    // The road as the last frame left it.
    tally_.frame(carPool, inCity, engine().time().time, dt, hw::PhysicsWorld::Of(engine()));
    _spawnTimer -= dt;
    retryTimer_ -= dt;
    if (activeCount < static_cast<int>(carPool.size()) && _spawnTimer < 0.f && retryTimer_ <= 0.f) {
        // The spawn point is drawn among the waypoints the sphere holds that suit the
        // next free car, rather than among the recent ones, which come in at the
        // sphere's far side, beyond where the sweeps keep a car.
        const hw::GameObject* car = firstFreeCar();
        const AI* ai = car ? car->getComponent<AI>() : nullptr;
        hw::GameObject* sp =
            ai ? pickSpawnPoint(inCity ? ai->citySpeed : ai->highWaySpeed) : nullptr;
        if (sp) {
            SpawnCar(sp);
        } else {
            retryTimer_ = RetrySeconds;
        }
    }
    const hw::Vec3 p = truck->transform().position();
    for (const auto& car : carPool)
        if (car && std::abs(car->transform().position().y - p.y) > KeepHeight)
            car->setActive(false);
    if (!trafficCollider) return;
    // The tally sinks below 1 as soon as pooled cars parked far away are swept with
    // the others. A car out there that drifts further away still goes back to the
    // pool; one coming closer (a spawn at the sphere's far side) stays on the road.
    const bool counted = activeCount >= 1;
    const float keep = trafficCollider->radius() * KeepShare;
    lastDistance_.resize(carPool.size(), std::numeric_limits<float>::infinity());
    for (size_t i = 0; i < carPool.size(); ++i) {
        hw::GameObject* car = carPool[i].get();
        if (!car) continue;
        const float d = glm::length(car->transform().position() - p);
        // A car just placed on the road has no way of its own yet.
        const bool driftingAway = car->activeSelf() && d > lastDistance_[i];
        lastDistance_[i] = car->activeSelf() ? d : std::numeric_limits<float>::infinity();
        if (d <= keep) continue;
        if (counted) {
            car->setActive(false);
            --activeCount;
        } else if (car->activeSelf() && driftingAway) {
            car->setActive(false);
        }
    }
}

const hw::ExposedType& TrafficManager::Exposed() {
    using M = TrafficManager;
    static const auto table = hw::Exposure<M>("TrafficManager")
                                  .field("carPool", &M::carPool)
                                  .field("spawnTime", &M::spawnTime)
                                  .field("trafficCollider", &M::trafficCollider)
                                  .field("activeCount", &M::activeCount)
                                  .field("lastSP", &M::lastSP)
                                  .field("_lastSP", &M::_lastSP)
                                  .field("_spawnTimer", &M::_spawnTimer)
                                  .field("inCity", &M::inCity)
                                  .operation("UpdateSpeeds", &M::UpdateSpeeds)
                                  .operation("ClearTraffic", &M::ClearTraffic);
    return table;
}

}  // namespace haulway
