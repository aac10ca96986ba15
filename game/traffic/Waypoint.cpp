/*
 * Sets up a node of the traffic graph and answers whether cars must wait before it. Awake binds a
 * traffic node to its light, OnEnable reads the light's state and enters the node in the index of
 * shown waypoints, and Start casts the rays that find its neighbours. The index entry goes when
 * the node is disabled or destroyed. The light is looked up through its handle at each question,
 * with the redLight field as the fallback.
 */
#include "game/traffic/Waypoint.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/traffic/ShownWaypoints.h"
#include "game/traffic/TrafficLight.h"

namespace haulway {

void Waypoint::Awake() {
    // The marker is for placing waypoints in the scene, not for play.
    if (auto* renderer = gameObject().getComponent<hw::MeshRenderer>()) renderer->setEnabled(false);
    if (trafficNode) TrafficLightCheck();
}

void Waypoint::OnEnable() {
    // Read at each enabling, so that the waypoint begins with the light's present state and not
    // with what redLight held before. Without a light the field keeps its value.
    if (TrafficLight* l = light()) redLight = l->redLight;
    shown().add(*this);
}

void Waypoint::OnDisable() {
    shown().remove(*this);
}

void Waypoint::OnDestroy() {
    shown().remove(*this);
}

ShownWaypoints& Waypoint::shown() {
    // Looked up on first use and kept for the waypoint's life, so the index must outlive the
    // waypoints that use it.
    if (!shown_) shown_ = &ShownWaypoints::Of(engine());
    return *shown_;
}

void Waypoint::Start() {
    if (!manual) Link();
    if (!noCollisions) {
        if (auto* body = gameObject().getComponent<hw::Rigidbody>()) {
            body->setDetectCollisions(false);
        } else {
            hw::Log::Warning("Waypoint '" + gameObject().name() +
                             "' should switch off its rigid body's collisions but has none");
        }
    }
}

void Waypoint::TrafficLightCheck() {
    if (!trafficLight) return;
    if (auto* l = trafficLight->getComponent<TrafficLight>()) l->bind(*this);
}

TrafficLight* Waypoint::light() const {
    return trafficNode && trafficLight ? trafficLight->getComponent<TrafficLight>() : nullptr;
}

// A traffic node without a light component answers with its own redLight, and then `seconds` has
// no effect. A node that is not a traffic node never holds cars, even with redLight set.
bool Waypoint::holdsTraffic(float seconds) const {
    if (!trafficNode) return false;
    const TrafficLight* l = light();
    return l ? l->redWithin(seconds) : redLight;
}

// Each direction has its fixed slot, so an empty slot means no neighbour was found that way.
// Closing the gaps would change which way the later entries point.
void Waypoint::Link() {
    const hw::Transform& t = transform();
    hw::Vec3 p = t.position();
    hw::Vec3 f = glm::normalize(t.forward());
    hw::Vec3 r = glm::normalize(t.right());
    hw::Vec3 u = glm::normalize(t.up());
    LinkSlot(p, f, 0);
    LinkSlot(p, -f, 1);
    LinkSlot(p, r, 2);
    LinkSlot(p, -r, 3);
    if (VertNode) {
        LinkSlot(p, u, 4);
        LinkSlot(p, -u, 5);
    }
    // Debug lines from the waypoint to each hit are left to the renderer's
    // debug overlay, which can draw them from possibleNodes.
}

void Waypoint::LinkSlot(const hw::Vec3& position, const hw::Vec3& direction, size_t slot) {
    auto hit = hw::PhysicsWorld::Of(engine()).raycast(position, direction, searchRange);
    // A miss, or a hit on something not tagged "Node", leaves the slot as it was, including a
    // neighbour set beforehand.
    if (!hit || !hit->gameObject || !hit->gameObject->compareTag("Node")) return;
    if (slot >= possibleNodes.size()) {
        hw::Log::Warning(
            "Waypoint '" + gameObject().name() + "' has " + std::to_string(possibleNodes.size()) +
            " slots in possibleNodes; growing the list to link slot " + std::to_string(slot));
        // The list may grow past slots that found nothing: if it is empty and the first hit is to
        // the right, it gets three entries and slots 0 and 1 hold empty handles. Readers must
        // check each handle.
        possibleNodes.resize(slot + 1);
    }
    possibleNodes[slot] = hit->gameObject;
}

const hw::ExposedType& Waypoint::Exposed() {
    static const auto table = hw::Exposure<Waypoint>("Waypoint")
                                  .field("possibleNodes", &Waypoint::possibleNodes)
                                  .field("searchRange", &Waypoint::searchRange)
                                  .field("manual", &Waypoint::manual)
                                  .field("actionNode", &Waypoint::actionNode)
                                  .field("VertNode", &Waypoint::VertNode)
                                  .field("trafficNode", &Waypoint::trafficNode)
                                  .field("trafficLight", &Waypoint::trafficLight)
                                  .field("redLight", &Waypoint::redLight)
                                  .field("noCollisions", &Waypoint::noCollisions)
                                  .operation("TrafficLightCheck", &Waypoint::TrafficLightCheck);
    return table;
}

}  // namespace haulway
