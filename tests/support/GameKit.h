#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/SceneCatalog.h"
#include "game/content/WorldBuilder.h"
#include "game/content/WorldContent.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/world/TilesMaster.h"
#include "tests/support/TempFolder.h"

namespace haulway::testing {

// What tests and benches start from, with no global set by hand: an engine of its own
// with a data folder, and that engine's record and truck content. Each kit is a program
// of its own, so two kits in one process share nothing.
class GameKit {
  public:
    // An engine with a temporary data folder of the kit's own and its containers
    // registered, as a scene's data master leaves them: enough for a world built from
    // content (buildWorld) or a few managers made by hand.
    GameKit() {
        engine_.addSystem(std::make_unique<hw::Platform>(ownFolder_.emplace().path()));
        record().initializeContainer();
        content().initializeContainer();
    }
    // A program start on the device whose data folder is `device` (it outlives the kit):
    // the game registered (content loaded, scenes known) and no scene open yet, so the
    // first scene's data master registers the containers, as at a real start.
    explicit GameKit(const std::filesystem::path& device) {
        engine_.addSystem(std::make_unique<hw::Platform>(device));
        RegisterGame(engine_);
    }
    GameKit(const GameKit&) = delete;
    GameKit& operator=(const GameKit&) = delete;

    hw::Engine& engine() { return engine_; }
    hw::StoredSettings& settings() { return hw::Platform::Of(engine_).settings(); }
    std::filesystem::path folder() { return hw::Platform::Of(engine_).persistentDataPath(); }
    // The engine's containers (registered once a data master is created, or by the kit).
    DataContainer& record() { return DataContainer::Asset(engine_); }
    ContentContainer& content() { return ContentContainer::Asset(engine_); }

    // The world of `world` built in the engine, with its first frame stepped: the pieces
    // link their lanes and hide, and the start city shows.
    TilesMaster& buildWorld(const WorldContent& world) {
        TilesMaster& tm = WorldBuilder(engine_, world).build();
        engine_.step(1.0 / 60.0);
        return tm;
    }
    // Opens "Game" (the device's kit) and steps `frames` frames.
    void openGame(int frames) {
        engine_.loadSceneNow("Game");
        engine_.stepFrames(frames);
    }

  private:
    // The default kit's data folder, removed after the engine has gone.
    std::optional<TempFolder> ownFolder_;
    hw::Engine engine_;
};

}  // namespace haulway::testing
