#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/DataContainer.h"
#include "game/truck/TruckConditionMaster.h"
#include "tests/support/GameKit.h"
#include "tests/support/TempFolder.h"

namespace haulway::testing {

// A device with its own data folder, running the game's scenes.
struct DriveFixture : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<GameKit> kit;
    hw::Engine* engine = nullptr;

    void SetUp() override { startProgram(); }

    // A fresh program start on the same device.
    void startProgram() {
        kit.reset();
        kit = std::make_unique<GameKit>(folder.path());
        engine = &kit->engine();
    }
    // A fresh program start on a fresh device: no save file, no stored settings.
    void freshDevice() {
        kit.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        startProgram();
    }
    hw::StoredSettings& settings() { return kit->settings(); }
    void driven() { settings().set(SettingKeys::FirstRun, 0); }

    // Opens "Game" and runs until the truck is spawned.
    void startDrive(int frames = 5) {
        kit->openGame(frames);
        ASSERT_NE(GameMaster::instance.get(), nullptr);
        ASSERT_TRUE(GameMaster::instance->init);
    }
    GameMaster& gm() { return *GameMaster::instance; }
    DataContainer& dc() { return kit->record(); }
    TruckConditionMaster& tc() { return *TruckConditionMaster::instance; }
    MissionMaster& mm() { return *MissionMaster::instance; }
    hw::VehicleController& vc() { return *gm().vehicle(); }
    hw::PlayerDriver& player() { return *gm().playerDriver; }
    float timeScale() { return engine->time().timeScale; }
};

}  // namespace haulway::testing
