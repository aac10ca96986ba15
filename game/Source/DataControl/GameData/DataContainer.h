#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"
#include "game/Source/DataControl/Base/BaseDataContainer.h"
#include "game/Source/DataControl/GameData/TruckData.h"
#include "game/Source/Missions/Mission.h"
#include "game/Source/WorldMaster/TilesSavedData.h"

namespace haulway {

// The player's progress: cash, input mode, the truck table, the saved drive and
// the jobs on offer. It owns the save file "GameData.dat".
class DataContainer : public BaseDataContainer {
  public:
    // The cities; the member name is the city name shown in job texts.
    enum class Location {
        LYON,
        GENEVA,
        DIJON,
        BERN,
        ZURICH,
        MUNICH,
        GRENOBLE,
        TURIN,
        MILAN,
        NEWCITY
    };
    static constexpr int LocationCount = 10;
    // The driving-input modes.
    enum class ControlTypes { WHEEL, ARROW, GYRO };
    static constexpr int ControlTypeCount = 3;

    class GameDataObject;

    static DataContainer* instance;

    int userCash = 900;
    ControlTypes controlType = ControlTypes::WHEEL;
    int lastTruck = 0;
    hw::Vec3 lastPos{0.f};
    hw::Quat lastRot = hw::math::Identity();
    Location location = Location::LYON;
    bool loadGame = false;
    TilesSavedData tsd;
    bool day = true;
    float dayTimer = 0.f;
    float fuel = 0.f;
    float health = 0.f;
    std::vector<TruckData> trucksData;
    std::vector<Mission> missions = std::vector<Mission>(3);
    int currentMission = 0;

    // The process-wide container, created with the built values at first use.
    static DataContainer& Asset();
    // Puts the built values back into the process-wide container, as a fresh start of
    // the program would find them (tests use it).
    static void ReloadAsset();

    // Adds cash; a negative amount charges, without bound in either direction.
    void GetCash(int cash);

    void initializeContainer() override;
    void resetAllToInitialValues();
    void saveContainer() override;
    void loadContainer() override;
    void createContainerData() override;

    // The save file's path: the persistent data folder and "GameData.dat".
    static std::string SavePath();
    static constexpr const char* FileName = "GameData.dat";
    // Where an unreadable save file is kept before a new one is written.
    static std::string DamagedSavePath();

    GameDataObject snapshot() const;
    static std::string_view LocationName(Location location);

    static const hw::ExposedType& Exposed();

  private:
    // Writes the snapshot; false (with an error line) when the file could not be written.
    bool writeFile(std::string_view report);
    void keepDamagedFile() const;
};

// The stored-settings keys of the game.
struct SettingKeys {
    static constexpr const char* FirstRun = "FirstRun";
    static constexpr const char* FirstTime = "FirstTime";
    static constexpr const char* IsAds = "isads";
    // Tilt steering, kept for every drive: tenths of steer per g, hundredths of a g.
    static constexpr const char* TiltSensitivity = "TiltSensitivity";
    static constexpr const char* TiltDeadZone = "TiltDeadZone";
};

}  // namespace haulway
