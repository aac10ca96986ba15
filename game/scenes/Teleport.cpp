#include "game/scenes/Teleport.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Source/WorldMaster/TilesMaster.h"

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

hw::Json Teleport(hw::Engine& engine, std::string_view path) {
    hw::GameObject* player = engine.findWithTag("Player");
    if (!player) return hw::Json{{"error", "teleport: no object tagged Player"}};
    // A jump skips the frames in which a road's far tiles come out: they go first.
    if (TilesMaster::instance) TilesMaster::instance->FinishLayout();
    hw::GameObject* target = engine.find(path);
    if (!target) return hw::Json{{"error", "teleport: no object at '" + std::string(path) + "'"}};
    const hw::Transform& to = target->transform();
    const float heading = to.eulerAngles().y;
    auto* body = player->getComponent<hw::Rigidbody>();

    // A truck put down at the target's own height would sit with its springs pressed
    // in (or hang in the air) and bounce off; it keeps the height it rides at instead.
    hw::Vec3 place = to.position();
    const auto rideHeight = GroundBelow(engine, body, player->transform().position());
    const auto targetHeight = GroundBelow(engine, body, place);
    if (rideHeight && targetHeight)
        place.y += std::min(*rideHeight, MostRideHeight) - *targetHeight;

    player->transform().setPositionAndRotation(place, hw::math::Euler(0.f, heading, 0.f));
    // The truck and the trailer it tows stand still where they land.
    std::vector<hw::Rigidbody*> bodies;
    player->getComponentsInChildren<hw::Rigidbody>(bodies);
    for (hw::Rigidbody* b : bodies)
        if (!b->isKinematic()) {
            b->setVelocity(hw::Vec3(0.f));
            b->setAngularVelocity(hw::Vec3(0.f));
        }
    const hw::Vec3 p = player->transform().position();
    return hw::Json{
        {"teleport", std::string(path)}, {"position", {p.x, p.y, p.z}}, {"heading", heading}};
}

}  // namespace haulway
