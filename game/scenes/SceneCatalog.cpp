#include "game/scenes/SceneCatalog.h"

#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"

namespace haulway {

void RegisterGame(hw::Engine& engine) {
    hw::Inspector::Of(engine);
    engine.registerScene("Menu",
                         [](hw::Engine& e) { e.createObject("Main Camera").setTag("MainCamera"); });
    engine.registerScene("Game",
                         [](hw::Engine& e) { e.createObject("Main Camera").setTag("MainCamera"); });
}

}  // namespace haulway
