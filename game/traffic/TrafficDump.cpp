/*
 * Snapshots the running traffic as one JSON object, null when there is no manager; otherwise the
 * keys stay the same and a missing AI, sphere or waypoint gives null in its place.
 */
#include "game/traffic/TrafficDump.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficManager.h"

namespace haulway {
namespace {

hw::Json Point(const hw::Vec3& p) {
    return {p.x, p.y, p.z};
}

hw::Json PathOf(const hw::Handle<hw::GameObject>& o) {
    return o ? hw::Json(o->path()) : hw::Json(nullptr);
}

}  // namespace

hw::Json TrafficDump() {
    const TrafficManager* tm = TrafficManager::instance.get();
    if (!tm) return nullptr;
    hw::Json cars = hw::Json::array();
    for (hw::GameObject* car : tm->activeCars()) {
        const AI* ai = car->getComponent<AI>();
        cars.push_back({{"name", car->name()},
                        {"position", Point(car->transform().position())},
                        {"heading", car->transform().eulerAngles().y},
                        {"speed", ai ? hw::Json(ai->speed) : hw::Json(nullptr)},
                        {"curNode", ai ? PathOf(ai->curNode) : hw::Json(nullptr)}});
    }
    hw::Json sphere = nullptr;
    if (const hw::SphereCollider* s = tm->trafficCollider.get())
        sphere = {{"centre", Point(s->transform().transformPoint(s->center()))},
                  {"radius", s->radius()}};
    hw::Json spawnPoints = hw::Json::array();
    // A waypoint gone since it was recorded keeps its place as null.
    for (const auto& sp : tm->lastSP)
        spawnPoints.push_back(PathOf(sp));
    // activeCount also drops for parked cars swept at a distance, so it can differ from the length
    // of cars: at 1 with three pooled cars out of reach it ends at -2.
    return {{"activeCount", tm->activeCount},
            {"poolSize", tm->carPool.size()},
            {"inCity", tm->inCity},
            {"cars", cars},
            {"sphere", sphere},
            {"lastSP", spawnPoints},
            {"tally", tm->tally().toJson()}};
}

}  // namespace haulway
