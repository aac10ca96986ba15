#include "game/truck/Teleport.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/truck/TruckPlacement.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

// Shows the piece that holds `target` when it is hidden.
void ShowPieceOf(TilesMaster& tm, hw::GameObject& target) {
    for (hw::Transform* t = &target.transform(); t; t = t->parent()) {
        hw::GameObject& o = t->gameObject();
        if (City* city = o.getComponent<City>()) {
            if (!city->active) tm.JumpTo(*city);
            return;
        }
        if (Tile* tile = o.getComponent<Tile>()) {
            if (!tile->active) tm.JumpTo(*tile);
            return;
        }
    }
}

}  // namespace

hw::Json Teleport(hw::Engine& engine, std::string_view path) {
    hw::GameObject* player = engine.findWithTag("Player");
    if (!player) return hw::Json{{"error", "teleport: no object tagged Player"}};
    hw::GameObject* target = engine.find(path);
    if (!target) return hw::Json{{"error", "teleport: no object at '" + std::string(path) + "'"}};
    if (TilesMaster* tm = TilesMaster::instance.get()) {
        ShowPieceOf(*tm, *target);
        // A jump skips the frames in which a road's far tiles come out: they go first.
        tm->FinishLayout();
    }
    const hw::Transform& to = target->transform();
    const float heading = to.eulerAngles().y;
    PlaceTruck(*player, to.position(), heading);
    const hw::Vec3 p = player->transform().position();
    return hw::Json{
        {"teleport", std::string(path)}, {"position", {p.x, p.y, p.z}}, {"heading", heading}};
}

}  // namespace haulway
