#include "game/truck/TruckRescue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/base/DriveServices.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/TruckPlacement.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

constexpr float UprightUp = 0.9f;  // the truck's up axis this close to vertical: on its wheels
constexpr float TippedUp = 0.5f;   // and below this: on its side or roof
constexpr float StillSpeed = 5.f;  // speedometer units
constexpr float LongestLaneStep = 12.f;  // farther apart, two waypoints are no lane
constexpr float WrongWayPenalty = 6.f;   // metres a lane against the truck's heading counts extra
// A truck heading this nearly across the lanes (cosine) runs against neither of them.
constexpr float AcrossTheLane = 0.1f;

hw::Vec3 Flat(const hw::Vec3& v) {
    return {v.x, 0.f, v.z};
}

float HeadingOf(const hw::Vec3& dir) {
    return glm::degrees(std::atan2(dir.x, dir.z));
}

bool Finite(const hw::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const hw::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The first body of the truck (its own, a trailer's, those shown) whose pose or velocity
// is no longer a number: "Runabout's velocity", say, or empty. Nothing in the simulation
// brings such a body back, and no save could hold it.
std::string NonFiniteBody(hw::GameObject& truck,
                          const std::vector<hw::Handle<hw::Rigidbody>>& bodies) {
    auto named = [](const hw::GameObject& o, const char* what) { return o.name() + "'s " + what; };
    if (!Finite(truck.transform().position())) return named(truck, "position");
    if (!Finite(truck.transform().rotation())) return named(truck, "rotation");
    for (const auto& handle : bodies) {
        const hw::Rigidbody* b = handle.get();
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        const hw::GameObject& o = b->gameObject();
        if (!Finite(o.transform().position())) return named(o, "position");
        if (!Finite(o.transform().rotation())) return named(o, "rotation");
        if (!Finite(b->velocity())) return named(o, "velocity");
        if (!Finite(b->angularVelocity())) return named(o, "angular velocity");
    }
    return {};
}

}  // namespace

void TruckRescue::Update() {
    const DriveServices* drive = DriveServices::Of(engine());
    hw::GameObject* truck = drive ? drive->truck() : nullptr;
    if (truck != truck_.get()) {
        // A new or changed truck: it is where the game has just put it.
        truck_ = truck;
        below_.clear();
        bodies_.clear();
        haveSafe_ = false;
        tipped_ = 0.f;
        if (truck) start_ = {truck->transform().position(), truck->transform().eulerAngles().y};
    }
    const hw::VehicleController* vc = drive ? drive->vehicle() : nullptr;
    const float dt = engine().time().deltaTime;
    if (!truck || !vc || !(dt > 0.f)) return;
    // The last line against values that are no longer numbers: the truck is put back this
    // frame, before they spread to the ray casts, the camera and the save.
    sinceBodies_ += dt;
    if (const std::string body = NonFiniteBody(*truck, bodiesOf(*truck)); !body.empty()) {
        hw::Log::Warning(body + " is no longer a finite number; the truck is put back on the road");
        mendBodiesBelow();
        rescue(*truck);
        return;
    }
    rememberBodiesBelow(*truck);

    const hw::Transform& t = truck->transform();
    const bool onWheels = t.up().y > UprightUp && !vc->wheels().empty() &&
                          vc->groundedWheels() == static_cast<int>(vc->wheels().size());
    sinceRecord_ += dt;
    if (onWheels) {
        // On its wheels it needs no help, wherever it is (a teleport may land it far below).
        if (!haveSafe_ || sinceRecord_ >= recordInterval) {
            haveSafe_ = true;
            sinceRecord_ = 0.f;
            safe_ = {t.position(), t.eulerAngles().y};
        }
        tipped_ = 0.f;
        return;
    }
    tipped_ = t.up().y < TippedUp && vc->speed() < StillSpeed ? tipped_ + dt : 0.f;
    const float stood = haveSafe_ ? safe_.position.y : start_.position.y;
    if (t.position().y < stood - fallDepth || tipped_ > tippedSeconds) rescue(*truck);
}

const std::vector<hw::Handle<hw::Rigidbody>>& TruckRescue::bodiesOf(hw::GameObject& truck) {
    if (!bodies_.empty() && sinceBodies_ < 1.f) return bodies_;
    sinceBodies_ = 0.f;
    std::vector<hw::Rigidbody*> found;
    truck.getComponentsInChildren<hw::Rigidbody>(found, true);
    bodies_.assign(found.begin(), found.end());
    return bodies_;
}

void TruckRescue::rememberBodiesBelow(hw::GameObject& truck) {
    // Hidden ones too: a trailer shown later starts from where it hung.
    for (const auto& handle : bodiesOf(truck)) {
        hw::Rigidbody* b = handle.get();
        if (!b) continue;
        hw::GameObject& o = b->gameObject();
        if (&o == &truck) continue;
        auto it = std::find_if(below_.begin(), below_.end(),
                               [&](const Below& k) { return k.body.get() == &o; });
        if (it == below_.end()) it = below_.insert(below_.end(), Below{&o});
        it->position = o.transform().localPosition();
        it->rotation = o.transform().localRotation();
    }
}

void TruckRescue::mendBodiesBelow() {
    for (const Below& k : below_) {
        hw::GameObject* o = k.body.get();
        if (!o) continue;
        const hw::Transform& t = o->transform();
        if (Finite(t.position()) && Finite(t.rotation())) continue;
        o->transform().setLocalPosition(k.position);
        o->transform().setLocalRotation(k.rotation);
    }
}

TruckRescue::Spot TruckRescue::OnTheLane(const hw::Vec3& near, float heading) const {
    const float h = glm::radians(heading);
    const hw::Vec3 facing(std::sin(h), 0.f, std::cos(h));
    Spot best{near, heading};
    float bestScore = laneReach;
    for (hw::GameObject* node : engine().findAllWithTag("Node")) {
        const auto* w = node->getComponent<Waypoint>();
        if (!w || w->possibleNodes.empty() || !w->possibleNodes[0]) continue;
        const hw::GameObject& next = *w->possibleNodes[0];
        if (!next.activeInHierarchy()) continue;
        const hw::Vec3 a = node->transform().position(), b = next.transform().position();
        const hw::Vec3 step = Flat(b - a);
        const float length = glm::length(step);
        if (length < 1e-3f || length > LongestLaneStep) continue;
        const hw::Vec3 dir = step / length;
        // A lane runs the way its waypoints face; a turn back at a street end does not.
        if (glm::dot(dir, Flat(node->transform().forward())) < 0.7f) continue;
        const float along = std::clamp(glm::dot(Flat(near - a), dir), 0.f, length);
        const hw::Vec3 at = a + (b - a) * (along / length);
        const float score = glm::length(Flat(near - at)) +
                            (glm::dot(dir, facing) < -AcrossTheLane ? WrongWayPenalty : 0.f);
        if (score < bestScore) {
            bestScore = score;
            best = {at, HeadingOf(dir)};
        }
    }
    return best;
}

TruckRescue::Spot TruckRescue::startOfShownPiece() const {
    const TilesMaster* tm = TilesMaster::instance.get();
    if (tm && tm->activeCity && tm->activeCity->spawnPoint) {
        const hw::Transform& spawn = tm->activeCity->spawnPoint->transform();
        return {spawn.position(), spawn.eulerAngles().y};
    }
    if (tm && tm->activeTile) {
        const hw::Transform& tile = tm->activeTile->transform();
        return OnTheLane(tile.position(), tile.eulerAngles().y);
    }
    return start_;
}

void TruckRescue::rescue(hw::GameObject& truck) {
    const Spot to = haveSafe_ ? OnTheLane(safe_.position, safe_.heading) : startOfShownPiece();
    hw::Log::Info(haveSafe_ ? "The truck is put back on the road where it last stood on its wheels"
                            : "The truck never stood on its wheels; it is put at the start of "
                              "the piece shown");
    PlaceTruck(truck, to.position, to.heading);
    start_ = to;  // should it fall again before it stands, it is measured from here
    tipped_ = 0.f;
    ++rescues_;
}

const hw::ExposedType& TruckRescue::Exposed() {
    static const auto table =
        hw::Exposure<TruckRescue>("TruckRescue")
            .field("fallDepth", &TruckRescue::fallDepth)
            .field("tippedSeconds", &TruckRescue::tippedSeconds)
            .field("recordInterval", &TruckRescue::recordInterval)
            .field("laneReach", &TruckRescue::laneReach)
            .property("rescues", [](const TruckRescue& r) { return r.rescues(); });
    return table;
}

}  // namespace haulway
