#include "game/traffic/TrafficManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "game/base/DriveServices.h"
#include "game/traffic/AI.h"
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

void TrafficManager::SpawnCar(hw::GameObject* tr) {
    if (activeCount >= static_cast<int>(carPool.size()) || _spawnTimer > 0.f) return;
    hw::GameObject* truck = Truck();
    // A recorded waypoint may since be gone or hidden with its piece, which
    // another piece may now cover: no car starts on a road that is not there.
    if (!tr || !truck || !tr->activeInHierarchy()) return;
    const hw::Vec3 at = tr->transform().position();
    if (glm::length(at - truck->transform().position()) < SpawnClearance) return;
    const Waypoint* spawn = tr->getComponent<Waypoint>();
    if (!spawn || spawn->possibleNodes.empty()) return;
    hw::GameObject* car = nullptr;
    for (const auto& c : carPool)
        if (c && !c->activeSelf()) {
            car = c.get();
            break;
        }
    if (!car) return;
    AI* ai = car->getComponent<AI>();
    if (!ai) return;
    car->transform().setPositionAndRotation(at + hw::Vec3(0.f, SpawnLift, 0.f),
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
    _spawnTimer -= engine().time().deltaTime;
    if (activeCount < static_cast<int>(carPool.size()) && _spawnTimer < 0.f && !lastSP.empty()) {
        const int i = engine().random().range(0, static_cast<int>(lastSP.size()));
        SpawnCar(lastSP[static_cast<size_t>(i)].get());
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
