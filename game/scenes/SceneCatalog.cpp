/*
 * Loads the game's data and world content, then hands the engine the scene builders and the
 * inspector its views of the running game. RegisterGame does the loading first, and the "Game"
 * builder later draws on the content read there. The "Menu" and "Game" builders put the data
 * master first, then the camera; "Game" adds the streamed world last. The inspector callbacks for
 * the masters look up the current instance when they are called, so they report null, false or an
 * empty list while that master does not exist.
 */
#include "game/scenes/SceneCatalog.h"

#include <memory>
#include "engine/core/Engine.h"

#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"
#include "game/Scripts/DayNight.h"
#include "game/Source/DataControl/GameData/ContentContainer.h"
#include "game/Source/DataControl/GameData/DataContainer.h"
#include "game/Source/DataControl/Master/DataMaster.h"
#include "game/Source/Masters/GameMaster.h"
#include "game/Source/Misc/LightMaster.h"
#include "game/Source/Utilities/ContentFile.h"
#include "game/Source/WorldMaster/TilesMaster.h"
#include "game/scenes/GameWorldScene.h"
#include "game/scenes/RenderTestScene.h"
#include "game/scenes/UiTestScene.h"
#include "game/scenes/WorldContent.h"

namespace haulway {
namespace {

// Every scene that uses game data starts with its data master, so that the
// containers are registered and loaded before any other behaviour starts.
void AddDataMaster(hw::Engine& engine) {
    // The data master gets plain pointers to the two containers, the asset data first and the
    // content second, so both must outlive it.
    engine.createObject("DataMaster")
        .addComponent<DataMaster>(
            std::vector<BaseDataContainer*>{&DataContainer::Asset(), &ContentContainer::Asset()});
}

void BuildMenu(hw::Engine& engine) {
    AddDataMaster(engine);
    engine.createObject("Main Camera").setTag("MainCamera");
}

void BuildGame(hw::Engine& engine, const WorldContent& world) {
    AddDataMaster(engine);
    engine.createObject("Main Camera").setTag("MainCamera");
    BuildGameWorld(engine, world);
}

// The world section of `dump`: which pieces are shown, the time of day, the light mode.
hw::Json WorldDump(hw::Engine& engine) {
    // Works in any scene: a missing master or DayNight gives null for its entry, so a reader finds
    // the same keys each time.
    hw::Json j;
    TilesMaster* tm = TilesMaster::instance.get();
    // A negative index means no such piece and is written as null: -1 gives null, while 0 stays 0,
    // the first piece.
    auto index = [](int i) { return i < 0 ? hw::Json(nullptr) : hw::Json(i); };
    j["activeCity"] = tm ? index(tm->cityIndex(tm->activeCity.get())) : hw::Json(nullptr);
    j["activeTile"] = tm ? index(tm->tileIndex(tm->activeTile.get())) : hw::Json(nullptr);
    j["init"] = tm && tm->init;
    hw::Json cities = hw::Json::array(), tiles = hw::Json::array();
    if (tm) {
        // Pool positions are written, not names, and empty slots are passed over: with only slots
        // 0 and 2 active the list is [0, 2].
        for (size_t i = 0; i < tm->citiesPool.size(); ++i)
            if (tm->citiesPool[i] && tm->citiesPool[i]->active) cities.push_back(i);
        for (size_t i = 0; i < tm->tilesPool.size(); ++i)
            if (tm->tilesPool[i] && tm->tilesPool[i]->active) tiles.push_back(i);
    }
    j["shownCities"] = cities;
    j["shownTiles"] = tiles;
    DayNight* dn = engine.findObjectOfType<DayNight>();
    j["dayNight"] =
        dn ? hw::Json{{"toDay", dn->toDay}, {"colorTimer", dn->colorTimer}} : hw::Json(nullptr);
    j["lightMode"] =
        LightMaster::instance ? hw::Json(LightMaster::instance->active) : hw::Json(nullptr);
    return j;
}

}  // namespace

void RegisterGame(hw::Engine& engine) {
    // Content is read at start, so that a broken file stops the start with its message.
    DataContainer::Asset();
    ContentContainer::Asset();
    // Shared ownership keeps the content alive after this function returns, since the "Game"
    // builder below holds a copy of the pointer. It is const because every build of that scene
    // reads the same content.
    auto world =
        std::make_shared<const WorldContent>(WorldContent::Load(ContentFile::Folder() / "world"));

    auto& inspector = hw::Inspector::Of(engine);
    inspector.addInstance<DataContainer>(DataContainer::instance);
    inspector.addInstance<ContentContainer>(ContentContainer::instance);
    inspector.addDumpSection("data", [] {
        return DataContainer::instance ? DataContainer::Exposed().toJson(DataContainer::instance)
                                       : hw::Json(nullptr);
    });
    // The target is made afresh on each call, so it follows the master of the scene now running
    // instead of keeping a pointer to an earlier one.
    inspector.addInstance("TilesMaster", [] {
        return hw::Inspector::Target{TilesMaster::instance.get(), &TilesMaster::Exposed()};
    });
    inspector.addInstance("GameMaster", [] {
        return hw::Inspector::Target{GameMaster::instance.get(), &GameMaster::Exposed()};
    });
    inspector.addInstance("LightMaster", [] {
        return hw::Inspector::Target{LightMaster::instance.get(), &LightMaster::Exposed()};
    });
    // The section keeps a bare pointer, so the engine must still exist whenever a dump is asked
    // for.
    hw::Engine* enginePtr = &engine;
    inspector.addDumpSection("world", [enginePtr] { return WorldDump(*enginePtr); });

    engine.registerScene("Menu", BuildMenu);
    engine.registerScene("Game", [world](hw::Engine& e) { BuildGame(e, *world); });
    engine.registerScene("UiTest", BuildUiTestScene);
    RegisterRenderTestScene(engine);
}

}  // namespace haulway
