#include "game/scenes/SceneCatalog.h"

#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"
#include "game/Source/DataControl/GameData/ContentContainer.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/DataControl/Master/DataMaster.h"
#include "game/scenes/UiTestScene.h"
#include "game/scenes/RenderTestScene.h"

namespace haulway {
namespace {

// Every scene that uses game data starts with its data master, so that the
// containers are registered and loaded before any other behaviour starts.
void AddDataMaster(hw::Engine& engine) {
    engine.createObject("DataMaster")
        .addComponent<DataMaster>(
            std::vector<BaseDataContainer*>{&DataContainer::Asset(), &ContentContainer::Asset()});
}

void BuildMenu(hw::Engine& engine) {
    AddDataMaster(engine);
    engine.createObject("Main Camera").setTag("MainCamera");
}

void BuildGame(hw::Engine& engine) {
    AddDataMaster(engine);
    engine.createObject("Main Camera").setTag("MainCamera");
}

}  // namespace

void RegisterGame(hw::Engine& engine) {
    // Content is read at start, so that a broken file stops the start with its message.
    DataContainer::Asset();
    ContentContainer::Asset();

    auto& inspector = hw::Inspector::Of(engine);
    inspector.addInstance<DataContainer>(DataContainer::instance);
    inspector.addInstance<ContentContainer>(ContentContainer::instance);
    inspector.addDumpSection("data", [] {
        return DataContainer::instance ? DataContainer::Exposed().toJson(DataContainer::instance)
                                       : hw::Json(nullptr);
    });

    engine.registerScene("Menu", BuildMenu);
    engine.registerScene("Game", BuildGame);
    engine.registerScene("UiTest", BuildUiTestScene);
    RegisterRenderTestScene(engine);
}

}  // namespace haulway
