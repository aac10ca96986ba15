/*
 * Waits for the tile world to report that it is initialised, then puts the body at its start pose
 * and hands its lights to the light master, all in a single frame.
 */
#include "game/scenes/TestPlayerBody.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Lights.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/Misc/LightMaster.h"
#include "game/Source/WorldMaster/TilesMaster.h"

namespace haulway {

void TestPlayerBody::Update() {
    if (placed || !TilesMaster::instance || !TilesMaster::instance->init) return;
    // Latched before a pose is chosen. With neither a saved game to resume nor a spawn point, the
    // body stays where it is and no later frame tries again.
    placed = true;
    TilesMaster& tm = *TilesMaster::instance;
    const DataContainer* dc = DataContainer::instance;
    if (dc && dc->loadGame && !tm.activeCity) {
        transform().setPositionAndRotation(dc->lastPos, dc->lastRot);
    } else if (tm.activeCity && tm.activeCity->spawnPoint) {
        const hw::Transform& spawn = tm.activeCity->spawnPoint->transform();
        transform().setPositionAndRotation(spawn.position(), spawn.rotation());
    }
    if (LightMaster::instance)
        if (auto* lights = gameObject().getComponent<Lights>())
            LightMaster::instance->lights = lights->lights;
}

const hw::ExposedType& TestPlayerBody::Exposed() {
    static const auto table =
        hw::Exposure<TestPlayerBody>("TestPlayerBody").field("placed", &TestPlayerBody::placed);
    return table;
}

}  // namespace haulway
