/*
 * Keeps one GameMaster registered as the shared instance, destroys the game object of a later
 * duplicate, and switches the speed-limit sign.
 */
#include "game/Source/Masters/GameMaster.h"

#include "engine/core/Engine.h"

namespace haulway {

hw::Handle<GameMaster> GameMaster::instance;

void GameMaster::ApplySpeedLimit(bool limit) {
    if (speedLimitGO) speedLimitGO->setActive(limit);
    // The traffic's city or highway speeds follow here once the traffic manager exists.
}

void GameMaster::singleton() {
    if (instance && instance.get() != this) {
        // The whole object goes, this component with it, so the method must return without
        // registering or touching it.
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
}

void GameMaster::OnDestroy() {
    // A destroyed duplicate gets here as well and must leave the first instance registered.
    if (instance.get() == this) instance.reset();
}

const hw::ExposedType& GameMaster::Exposed() {
    static const auto table = hw::Exposure<GameMaster>("GameMaster")
                                  .field("speedLimitGO", &GameMaster::speedLimitGO)
                                  .operation("ApplySpeedLimit", &GameMaster::ApplySpeedLimit);
    return table;
}

}  // namespace haulway
