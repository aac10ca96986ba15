#include "game/traffic/AI.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animation.h"
#include "game/traffic/CameraView.h"
#include "game/traffic/PlayerBodies.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

const std::vector<hw::Handle<hw::GameObject>>* AI::possibleNodes() const {
    const Waypoint* w = listOf_.get();
    return w ? &w->possibleNodes : nullptr;
}

void AI::Awake() {
    if (!curNode) curNode = FindStartNode();
    if (const auto* box = gameObject().getComponent<hw::BoxCollider>())
        halfWidth_ = 0.5f * box->size().x * transform().lossyScale().x;
    inCity = true;
    defSpeed = speed = citySpeed;
}

void AI::OnDisable() {
    shove = hw::Vec3(0.f);
    waitForMove = false;
    heldAt.reset();
    passing.reset();
    stopLine_.reset();
}

void AI::UpdateSpeeds(bool inCityNow) {
    inCity = inCityNow;
    defSpeed = speed = inCity ? citySpeed : highWaySpeed;
}

void AI::OnCollisionEnter(const hw::Collision& collision) {
    const hw::GameObject* other = collision.gameObject.get();
    const hw::Rigidbody* truck = collision.rigidbody.get();
    const hw::Rigidbody* self = gameObject().getComponent<hw::Rigidbody>();
    if (!other || !other->compareTag("Player") || !truck || !self) return;
    hw::Vec3 away(0.f);  // from the truck into the car, level
    for (const hw::ContactPoint& p : collision.contacts)
        away += p.normal;
    away.y = 0.f;
    if (glm::length(away) < 1e-4f) return;
    away = glm::normalize(away);
    // The truck closes on the car; inelastic, the car takes the truck's share of it.
    const float closing = -glm::dot(collision.relativeVelocity, away);
    if (closing <= 0.f || !(truck->mass() > 0.f)) return;
    shove += truck->mass() / (truck->mass() + self->mass()) * closing * away;
}

void AI::Update() {
    if (stopLine_) watchStopLine();
    const float dt = engine().time().deltaTime;
    if (const float s = glm::length(shove); s > 0.f) {
        transform().translate(shove * dt);
        shove *= std::max(0.f, s - ShoveGrip * dt) / s;
    }
    const bool blocked = lookAhead();
    if (!blocked && speed != defSpeed && !waitForMove) {
        waitForMove = true;
        StartRoutine(MoveCar());
    }
    animate();

    // A waypoint that is gone, or hidden with its piece, leads nowhere: the car leaves
    // the road, but not before the player's eyes while its own road is still shown;
    // it stands until the way on is shown or the camera has turned from it.
    if (!curNode || !curNode->activeInHierarchy()) {
        if (preNode && preNode->activeInHierarchy() &&
            CameraView::Sees(engine(), transform().position())) {
            speed = 0.f;
            // The way on from a piece's end is linked once the next piece is joined.
            if (!curNode) curNode = wayOnFrom(*preNode);
            return;
        }
        gameObject().setActive(false);
        return;
    }
    hw::Transform& t = transform();
    const hw::Vec3 to = curNode->transform().position() - t.position();
    if (glm::dot(to, to) > 0.f) {
        const hw::Quat target = hw::math::LookRotation(to);
        t.setRotation(hw::math::Slerp(t.rotation(), target, std::min(dt * damping, 1.f)));
    }
    if (glm::length(to) > ArriveRange) {
        t.translate(t.forward() * (speed * dt));
        return;
    }
    arrive(curNode->getComponent<Waypoint>());
}

bool AI::lookAhead() {
    const hw::Transform& t = transform();
    const hw::Vec3 from = t.position() + hw::Vec3(0.f, RayHeight, 0.f);
    bool blocked = false;
    waitsForTruck_ = false;
    float nearestCar = std::numeric_limits<float>::infinity();
    // The nearest of the traffic, the truck and its trailer ahead decides.
    if (auto hit = hw::PhysicsWorld::Of(engine()).raycast(from, t.forward(), LookAhead,
                                                          TrafficFilter::LookAhead)) {
        const hw::GameObject* o = hit->gameObject.get();
        if (o && o != &gameObject() && o->compareTag("TrafficCar")) {
            const AI* other = o->getComponent<AI>();
            speed = (other ? other->speed : 0.f) - 1.f;
            if (speed < 0.f) speed = 1.f;
            blocked = true;
            nearestCar = hit->distance;
        }
        if (o && (o->compareTag("Player") || o->compareTag("Trailer"))) {
            speed = 0.f;
            blocked = true;
            waitsForTruck_ = true;
        }
    }
    if (nearestCar < StopGap) speed = 0.f;
    // Also behind a car ahead: the truck may stand nearer, across the car's way.
    if (!waitsForTruck_ && truckInTheWay(std::min(LookAhead, nearestCar))) {
        speed = 0.f;
        blocked = true;
        waitsForTruck_ = true;
    }
    if (heldByLight()) {
        speed = 0.f;
        blocked = true;
    }
    return blocked;
}

bool AI::truckInTheWay(float reach) {
    // The ray sees what stands straight ahead of the car's middle; a truck coming across
    // the car's way askew, or one the car swings toward as it turns, meets the car's
    // corner first. The ground the car covers over `reach` metres, straight on and toward
    // the waypoint it turns to, must be clear of the truck and its trailer.
    if (!bodies_) bodies_ = &PlayerBodies::Of(engine());
    const hw::Transform& t = transform();
    const hw::Vec3 at = t.position();
    const float half = halfWidth_ + WayMargin;
    if (bodies_->within(Footprint::Strip(at, t.forward(), reach, half))) return true;
    if (!curNode) return false;
    hw::Vec3 to = curNode->transform().position() - at;
    to.y = 0.f;
    hw::Vec3 f = t.forward();
    f.y = 0.f;
    const float l = glm::length(to), lf = glm::length(f);
    if (l < 1e-3f || lf < 1e-3f || glm::dot(to / l, f / lf) > std::cos(glm::radians(8.f)))
        return false;
    return bodies_->within(Footprint::Strip(at, to, std::min(reach, l + 4.f), half));
}

void AI::watchStopLine() {
    const hw::Vec3 past = transform().position() - stopLine_->transform().position();
    if (!stopLine_->activeInHierarchy()) {
        stopLine_.reset();
    } else if (glm::dot(past, stopLine_->transform().forward()) >= 0.f) {
        if (const Waypoint* w = stopLine_->getComponent<Waypoint>(); w && w->redLight) ++redPassed_;
        stopLine_.reset();
    }
}

float AI::secondsToReach() const {
    return ArriveRange / std::max(std::max(speed, defSpeed), 1.f);
}

bool AI::heldByLight() {
    // On the way to a stop line passed at green: held up there, the car stops for a
    // light that turned red before it got through.
    if (passing) {
        const Waypoint* w = passing->getComponent<Waypoint>();
        const hw::Vec3 past = transform().position() - passing->transform().position();
        if (!w || !passing->activeInHierarchy() ||
            glm::dot(past, passing->transform().forward()) >= 0.f) {
            passing.reset();
        } else if (w->redLight) {
            heldAt = passing;
            passing.reset();
        }
    }
    if (!heldAt) return false;
    const Waypoint* w = heldAt->getComponent<Waypoint>();
    if (w && heldAt->activeInHierarchy() && w->holdsTraffic(secondsToReach())) return true;
    heldAt.reset();
    return false;
}

void AI::animate() {
    if (!doesAnimations) return;
    const std::string* clip = nullptr;
    if (speed == 0.f)
        clip = &Action;
    else if (speed == 2.f)
        clip = &Walk;
    else if (speed >= 6.f)
        clip = &Run;
    if (!clip || clip->empty()) return;
    if (auto* player = gameObject().getComponent<hw::Animation>()) player->Play(*clip);
}

void AI::arrive(Waypoint* node) {
    if (node && doesActions && node->actionNode) StartRoutine(DoAction());
    // A light that is red, or turns red before the car gets to it, stops the car here.
    if (node && node->trafficNode) {
        stopLine_ = curNode;
        if (node->holdsTraffic(secondsToReach())) {
            StartRoutine(DoAction());
            heldAt = curNode;
        } else {
            passing = curNode;
        }
    }
    curNode = FindNewNode();
    newNode.reset();
}

hw::GameObject* AI::FindNewNode() {
    Waypoint* w = curNode ? curNode->getComponent<Waypoint>() : nullptr;
    listOf_ = w;
    static const std::vector<hw::Handle<hw::GameObject>> none;
    const auto& list = w ? w->possibleNodes : none;
    if (dontBackTrack && list.empty()) {
        gameObject().setActive(false);
        return preNode.get();
    }
    auto usable = [&](const hw::Handle<hw::GameObject>& n) {
        return n && !(dontBackTrack && n == preNode);
    };
    for (int draw = 0; draw < 10 && !newNode && !list.empty(); ++draw) {
        newNode =
            list[static_cast<size_t>(engine().random().range(0, static_cast<int>(list.size())))];
        if (!usable(newNode)) newNode.reset();
    }
    // A lane waypoint's list is mostly empty side slots and the way back: ten
    // unlucky draws must not end a car on an open road.
    if (!newNode) {
        auto way = std::find_if(list.begin(), list.end(), usable);
        if (way != list.end()) newNode = *way;
    }
    preNode = curNode;
    return newNode.get();
}

hw::GameObject* AI::wayOnFrom(const hw::GameObject& node) const {
    const Waypoint* w = node.getComponent<Waypoint>();
    if (!w || w->possibleNodes.empty()) return nullptr;
    hw::GameObject* ahead = w->possibleNodes[0].get();
    return ahead && ahead != &node && ahead->activeInHierarchy() ? ahead : nullptr;
}

hw::GameObject* AI::FindStartNode() {
    hw::GameObject* best = &gameObject();
    float bestDistance = std::numeric_limits<float>::infinity();
    const hw::Vec3 p = transform().position();
    for (hw::GameObject* node : engine().findAllWithTag("Node")) {
        const hw::Vec3 d = node->transform().position() - p;
        const float squared = glm::dot(d, d);
        if (squared < bestDistance) {
            bestDistance = squared;
            best = node;
        }
    }
    return best;
}

hw::Routine AI::MoveCar() {
    co_await hw::WaitSeconds(ResumeDelay);
    waitForMove = false;
    speed = defSpeed;
}

hw::Routine AI::DoAction() {
    speed = 0.f;
    co_await hw::WaitSeconds(static_cast<float>(engine().random().range(3, 12)));
    speed = 2.f;
}

const hw::ExposedType& AI::Exposed() {
    static const auto table =
        hw::Exposure<AI>("AI")
            .field("Action", &AI::Action)
            .field("Walk", &AI::Walk)
            .field("Run", &AI::Run)
            .field("speed", &AI::speed)
            .field("shove", &AI::shove)
            .field("citySpeed", &AI::citySpeed)
            .field("highWaySpeed", &AI::highWaySpeed)
            .field("damping", &AI::damping)
            .field("ragdoll", &AI::ragdoll)
            .field("inCity", &AI::inCity)
            .property("possibleNodes",
                      [](const AI& ai) {
                          const auto* list = ai.possibleNodes();
                          return list ? *list : std::vector<hw::Handle<hw::GameObject>>{};
                      })
            .field("curNode", &AI::curNode)
            .field("preNode", &AI::preNode)
            .field("newNode", &AI::newNode)
            .field("doesActions", &AI::doesActions)
            .field("dontBackTrack", &AI::dontBackTrack)
            .field("doesAnimations", &AI::doesAnimations)
            .field("defSpeed", &AI::defSpeed)
            .field("waitForMove", &AI::waitForMove)
            .field("heldAt", &AI::heldAt)
            .field("passing", &AI::passing)
            .operation("UpdateSpeeds", &AI::UpdateSpeeds);
    return table;
}

}  // namespace haulway
