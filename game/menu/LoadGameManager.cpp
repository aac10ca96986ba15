#include "game/menu/LoadGameManager.h"

#include "engine/core/Engine.h"
#include "game/save/DataContainer.h"
#include "game/save/Wallet.h"

namespace haulway {

void LoadGameManager::OnEnable() {
    // From the menu's first moment, not only from its first frame.
    dc = DataContainer::Of(engine());
    Update();
}

void LoadGameManager::Start() {
    dc = DataContainer::Of(engine());
}

void LoadGameManager::Update() {
    // A career whose cash is below zero is lost: its drive would be lost again at once.
    if (loadGameButton) loadGameButton->setEnabled(dc && dc->loadGame && !Wallet(dc).inDebt());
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
