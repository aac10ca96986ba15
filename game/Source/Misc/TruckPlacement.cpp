/*
 * Moves a truck to a new spot while keeping its height above the ground. A ray cast down at the
 * old place and another at the new one give the two gaps; their difference corrects the height
 * before the pose is set and the bodies are stopped.
 */
#include "game/Source/Misc/TruckPlacement.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace haulway {
namespace {

constexpr float GroundSearch = 10.f;  // metres looked down for the ground
constexpr float MostRideHeight = 3.f;

// How far the ground lies below `from`, not counting `body`'s own colliders.
std::optional<float> GroundBelow(hw::Engine& engine, const hw::Rigidbody* body,
                                 const hw::Vec3& from) {
    hw::PhysicsWorld* world = hw::PhysicsWorld::Find(engine);
    if (!world) return std::nullopt;
    const hw::Vec3 down(0.f, -1.f, 0.f);
    auto hit = body ? world->raycastIgnoring(*body, from, down, GroundSearch)
                    : world->raycast(from, down, GroundSearch);
    if (!hit) return std::nullopt;
    return hit->distance;
}

}  // namespace

void PlaceTruck(hw::GameObject& truck, const hw::Vec3& place, float heading) {
    hw::Engine& engine = truck.engine();
    auto* body = truck.getComponent<hw::Rigidbody>();
    hw::Vec3 at = place;
    const auto rideHeight = GroundBelow(engine, body, truck.transform().position());
    const auto targetHeight = GroundBelow(engine, body, place);
    // A truck riding 1.2 above its ground, sent to a point 4 above the ground there, ends 2.8
    // lower than that point. The cap keeps a truck measured in mid-air from being put down more
    // than 3 up. If either ray finds nothing, the given height stands.
    if (rideHeight && targetHeight) at.y += std::min(*rideHeight, MostRideHeight) - *targetHeight;
    truck.transform().setPositionAndRotation(at, hw::math::Euler(0.f, heading, 0.f));
    std::vector<hw::Rigidbody*> bodies;
    truck.getComponentsInChildren<hw::Rigidbody>(bodies);
    for (hw::Rigidbody* b : bodies)
        if (!b->isKinematic()) {
            b->setVelocity(hw::Vec3(0.f));
            b->setAngularVelocity(hw::Vec3(0.f));
        }
}

}  // namespace haulway
