#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/SceneCatalog.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/truck/TruckConditionMaster.h"
#include "tests/support/TempFolder.h"

namespace haulway::testing {

// A device with its own data folder, running the game's scenes.
struct DriveFixture : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<hw::Engine> engine;

    void SetUp() override { startProgram(); }

    // A fresh program start on the same device.
    void startProgram() {
        engine.reset();
        DataContainer::ReloadAsset();
        ContentContainer::instance = nullptr;
        engine = std::make_unique<hw::Engine>();
        engine->addSystem(std::make_unique<hw::Platform>(folder.path()));
        RegisterGame(*engine);
    }
    // A fresh program start on a fresh device: no save file, no stored settings.
    void freshDevice() {
        engine.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        startProgram();
    }
    hw::StoredSettings& settings() { return hw::Platform::Of(*engine).settings(); }
    void driven() { settings().set(SettingKeys::FirstRun, 0); }

    // Opens "Game" and runs until the truck is spawned.
    void startDrive(int frames = 5) {
        engine->loadSceneNow("Game");
        engine->stepFrames(frames);
        ASSERT_NE(GameMaster::instance.get(), nullptr);
        ASSERT_TRUE(GameMaster::instance->init);
    }
    GameMaster& gm() { return *GameMaster::instance; }
    DataContainer& dc() { return *DataContainer::instance; }
    TruckConditionMaster& tc() { return *TruckConditionMaster::instance; }
    MissionMaster& mm() { return *MissionMaster::instance; }
    hw::VehicleController& vc() { return *gm().vehicle(); }
    hw::PlayerDriver& player() { return *gm().playerDriver; }
    float timeScale() { return engine->time().timeScale; }
};

}  // namespace haulway::testing
