/*
 * Keeps the traffic sphere ahead of the truck and tells the TrafficManager what crosses its
 * surface: a "Node" waypoint that enters goes to AddCar, a car that has left goes to RemoveCar.
 * The SphereCollider supplies the centre, radius and filter but is switched off in Awake, as the
 * overlaps are worked out here and in ShownWaypoints. Start fetches the manager; while trafMan is
 * null the sweeps still run but report nothing.
 */
#include "game/traffic/TrafficCollider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/traffic/ShownWaypoints.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

void TrafficCollider::Awake() {
    if (hw::SphereCollider* s = sphere()) s->setEnabled(false);
}

void TrafficCollider::Start() {
    trafMan = TrafficManager::instance;
}

hw::SphereCollider* TrafficCollider::sphere() const {
    return gameObject().getComponent<hw::SphereCollider>();
}

hw::Vec3 TrafficCollider::centre() const {
    return centreOf(sphere());
}

float TrafficCollider::radius() const {
    return radiusOf(sphere());
}

hw::Vec3 TrafficCollider::centreOf(const hw::SphereCollider* s) const {
    return transform().transformPoint(s ? s->center() : hw::Vec3(0.f));
}

// The largest axis scale counts, so the sphere stays round: radius 150 under a scale of (1, 2, 1)
// gives 300.
float TrafficCollider::radiusOf(const hw::SphereCollider* s) const {
    if (!s) return 0.f;
    const hw::Vec3 scale = glm::abs(transform().lossyScale());
    return s->radius() * std::max(scale.x, std::max(scale.y, scale.z));
}

bool TrafficCollider::holds(const Waypoint& waypoint) const {
    return ShownWaypoints::Of(engine()).holds(waypoint);
}

// Finds the gap from the sphere's centre to the nearest point of the collider in the collider's
// own space, then scales it to world lengths. For a half width of 0.9 and a centre at x = 2.9 the
// gap is 2; a centre inside the collider gives 0 and so meets it. Shapes other than boxes are
// measured as spheres.
bool TrafficCollider::meets(const hw::Collider& collider, const hw::Vec3& centre, float radius) {
    const hw::ColliderShape shape = collider.shape();
    const hw::Transform& t = collider.transform();
    const hw::Vec3 scale = t.lossyScale();
    const hw::Vec3 local = t.inverseTransformPoint(centre) - collider.center();
    hw::Vec3 gap;
    if (shape.kind == hw::ColliderShape::Kind::Box) {
        gap = local - glm::clamp(local, -shape.halfExtents, shape.halfExtents);
    } else {
        const float l = glm::length(local);
        gap = l > shape.radius ? local * (1.f - shape.radius / l) : hw::Vec3(0.f);
    }
    return glm::length(gap * scale) <= radius;
}

void TrafficCollider::Update() {
    const hw::GameObject* truck = TrafficManager::Truck();
    const hw::SphereCollider* s = sphere();
    if (!truck || !s) return;
    const hw::Transform& t = truck->transform();
    // Comes before centreOf, which reads this transform, so that both sweeps use the centre of
    // this frame.
    transform().setPosition(t.position() +
                            t.forward() * (s->radius() * TrafficManager::AheadShare));
    const hw::Vec3 c = centreOf(s);
    const float r = radiusOf(s);
    if (!shown_) shown_ = &ShownWaypoints::Of(engine());
    shown_->sweep(c, r, [&](Waypoint& w) {
        // One that enters near the centre (the sphere grew or was put around it) is no
        // spawn point: it is not on the way the truck goes.
        hw::GameObject& o = w.gameObject();
        if (trafMan && o.compareTag("Node") &&
            glm::length(o.transform().position() - c) > TrafficManager::RecordBeyond)
            trafMan->AddCar(&o);
    });
    sweepCars(*s, c, r);
}

// A car leaves the sphere when its collider stops meeting it; one taken off the road
// meanwhile leaves nothing.
void TrafficCollider::sweepCars(const hw::SphereCollider& s, const hw::Vec3& centre, float radius) {
    carsNow_.clear();
    for (hw::GameObject* car : engine().findAllWithTag("TrafficCar")) {
        const hw::Collider* c = car->getComponent<hw::Collider>();
        if (c && c->enabled() && s.filter().sees(c->filter().group) && meets(*c, centre, radius))
            carsNow_.push_back(car);
    }
    for (const auto& was : carsInside_) {
        hw::GameObject* car = was.get();
        if (!car || !car->activeInHierarchy()) continue;
        if (std::find(carsNow_.begin(), carsNow_.end(), car) == carsNow_.end() && trafMan)
            trafMan->RemoveCar(car);
    }
    // Kept as handles, unlike the plain pointers of carsNow_, because a car may be destroyed
    // before the next sweep; its handle is then null and the loop above skips it.
    carsInside_.assign(carsNow_.begin(), carsNow_.end());
}

const hw::ExposedType& TrafficCollider::Exposed() {
    static const auto table = hw::Exposure<TrafficCollider>("TrafficCollider")
                                  .field("trafMan", &TrafficCollider::trafMan);
    return table;
}

}  // namespace haulway
