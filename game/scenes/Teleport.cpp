#include "game/scenes/Teleport.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace haulway {

hw::Json Teleport(hw::Engine& engine, std::string_view path) {
    hw::GameObject* player = engine.findWithTag("Player");
    if (!player) return hw::Json{{"error", "teleport: no object tagged Player"}};
    hw::GameObject* target = engine.find(path);
    if (!target) return hw::Json{{"error", "teleport: no object at '" + std::string(path) + "'"}};
    const hw::Transform& to = target->transform();
    const float heading = to.eulerAngles().y;
    player->transform().setPositionAndRotation(to.position(), hw::math::Euler(0.f, heading, 0.f));
    if (auto* body = player->getComponent<hw::Rigidbody>(); body && !body->isKinematic()) {
        body->setVelocity(hw::Vec3(0.f));
        body->setAngularVelocity(hw::Vec3(0.f));
    }
    const hw::Vec3 p = player->transform().position();
    return hw::Json{
        {"teleport", std::string(path)}, {"position", {p.x, p.y, p.z}}, {"heading", heading}};
}

}  // namespace haulway
