/*
 * Offers to resume a saved drive, with a button that follows the data container's loadGame flag.
 */
#include "game/Scripts/LoadGameManager.h"

#include "engine/core/Engine.h"
#include "game/Source/DataControl/GameData/DataContainer.h"

namespace haulway {

void LoadGameManager::Start() {
    dc = DataContainer::instance;
}

void LoadGameManager::Update() {
    // Set again every frame, so a change of the flag shows at once; without a container the button
    // stays disabled.
    if (loadGameButton) loadGameButton->setEnabled(dc && dc->loadGame);
}

void LoadGameManager::LoadGame() {
    engine().loadScene("Game");
}

const hw::ExposedType& LoadGameManager::Exposed() {
    static const auto table = hw::Exposure<LoadGameManager>("LoadGameManager")
                                  .field("loadGameButton", &LoadGameManager::loadGameButton)
                                  .operation("LoadGame", &LoadGameManager::LoadGame);
    return table;
}

}  // namespace haulway
