/*
 * Looks up the player and a target by path, moves the one to the other and answers in JSON, with
 * an "error" entry when either is not found.
 */
#include "game/scenes/Teleport.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/Source/Misc/TruckPlacement.h"
#include "game/Source/WorldMaster/TilesMaster.h"

namespace haulway {

hw::Json Teleport(hw::Engine& engine, std::string_view path) {
    hw::GameObject* player = engine.findWithTag("Player");
    if (!player) return hw::Json{{"error", "teleport: no object tagged Player"}};
    // A jump skips the frames in which a road's far tiles come out: they go first.
    if (TilesMaster::instance) TilesMaster::instance->FinishLayout();
    // Searched only after the layout is finished, so that objects on the far tiles can be found
    // too.
    hw::GameObject* target = engine.find(path);
    if (!target) return hw::Json{{"error", "teleport: no object at '" + std::string(path) + "'"}};
    const hw::Transform& to = target->transform();
    // Only the turn about the vertical axis is taken; a tilted target does not tilt the truck.
    const float heading = to.eulerAngles().y;
    PlaceTruck(*player, to.position(), heading);
    // Read back after the move, so the reply gives the player's own position, not the target's.
    const hw::Vec3 p = player->transform().position();
    return hw::Json{
        {"teleport", std::string(path)}, {"position", {p.x, p.y, p.z}}, {"heading", heading}};
}

}  // namespace haulway
