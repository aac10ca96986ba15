#include "game/truck/TruckPlacement.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/VehicleController.h"

namespace haulway {
namespace {

constexpr float Lift = 4.f;  // metres above `place` that the ground is looked for from
constexpr float MostRideHeight = 3.f;

}  // namespace

std::optional<float> GroundBelow(hw::Engine& engine, const hw::Vec3& from, float search) {
    hw::PhysicsWorld* world = hw::PhysicsWorld::Find(engine);
    if (!world) return std::nullopt;
    // Nearest first: the first piece of ground, past any waypoint, truck or sign.
    for (const auto& hit : world->raycastAll(from, hw::Vec3(0.f, -1.f, 0.f), search))
        if (hit.gameObject && hit.gameObject->compareTag("Road")) return hit.distance;
    return std::nullopt;
}

std::optional<float> RideHeight(const hw::GameObject& truck) {
    const auto* vc = truck.getComponent<hw::VehicleController>();
    if (!vc || vc->wheels().empty()) return std::nullopt;
    const float travel = std::max(vc->suspensionLength, 0.f);
    const float sag = std::min(hw::Suspension::RestSag(vc->suspensionFrequency), travel);
    float sum = 0.f;
    for (const hw::VehicleWheel& w : vc->wheels())
        sum += travel - sag + w.radius - w.anchor.y;
    return sum / static_cast<float>(vc->wheels().size());
}

void PlaceTruck(hw::GameObject& truck, const hw::Vec3& place, float heading) {
    hw::Engine& engine = truck.engine();
    hw::Vec3 at = place;
    if (const auto ground =
            GroundBelow(engine, place + hw::Vec3(0.f, Lift, 0.f), 2.f * Lift + 6.f)) {
        const float groundY = place.y + Lift - *ground;
        // A body without wheels keeps the height it has above the ground where it is.
        std::optional<float> ride = RideHeight(truck);
        if (!ride) ride = GroundBelow(engine, truck.transform().position(), MostRideHeight);
        if (ride) at.y = groundY + *ride;
    }
    truck.transform().setPositionAndRotation(at, hw::math::Euler(0.f, heading, 0.f));
    std::vector<hw::Rigidbody*> bodies;
    truck.getComponentsInChildren<hw::Rigidbody>(bodies);
    for (hw::Rigidbody* b : bodies)
        if (!b->isKinematic()) {
            b->setVelocity(hw::Vec3(0.f));
            b->setAngularVelocity(hw::Vec3(0.f));
        }
    // The camera that follows the truck jumps with it instead of flying in from the old place.
    if (auto* vc = truck.getComponent<hw::VehicleController>())
        if (hw::FollowCamera* follow = vc->followCamera.get();
            follow && follow->target.get() == &truck)
            follow->snap();
}

}  // namespace haulway
