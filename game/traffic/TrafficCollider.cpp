#include "game/traffic/TrafficCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/traffic/TrafficManager.h"

namespace haulway {

void TrafficCollider::Start() {
    trafMan = TrafficManager::instance;
}

hw::SphereCollider* TrafficCollider::sphere() const {
    return gameObject().getComponent<hw::SphereCollider>();
}

void TrafficCollider::Update() {
    const hw::GameObject* truck = TrafficManager::Truck();
    const hw::SphereCollider* s = sphere();
    if (!truck || !s) return;
    const hw::Transform& t = truck->transform();
    transform().setPosition(t.position() +
                            t.forward() * (s->radius() * TrafficManager::AheadShare));
}

void TrafficCollider::OnTriggerEnter(hw::Collider& other) {
    if (!trafMan || !TrafficManager::Truck()) return;
    hw::GameObject& o = other.gameObject();
    if (!o.compareTag("Node")) return;
    const hw::SphereCollider* s = sphere();
    const hw::Vec3 centre = transform().transformPoint(s ? s->center() : hw::Vec3(0.f));
    if (glm::length(o.transform().position() - centre) > TrafficManager::RecordBeyond)
        trafMan->AddCar(&o);
}

void TrafficCollider::OnTriggerExit(hw::Collider& other) {
    if (!trafMan || !TrafficManager::Truck()) return;
    if (other.gameObject().compareTag("TrafficCar")) trafMan->RemoveCar(&other.gameObject());
}

const hw::ExposedType& TrafficCollider::Exposed() {
    static const auto table = hw::Exposure<TrafficCollider>("TrafficCollider")
                                  .field("trafMan", &TrafficCollider::trafMan);
    return table;
}

}  // namespace haulway
