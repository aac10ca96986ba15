#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"
#include "game/save/BaseDataContainer.h"
#include "game/save/Mission.h"
#include "game/save/SaveFailure.h"
#include "game/save/TilesSavedData.h"
#include "game/save/TruckData.h"

namespace hw {
class Platform;
}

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

    // A plain set of values, of no engine: it registers nowhere and has no save file.
    DataContainer() = default;
    // A container of `engine`, whose save file lies in that engine's persistent data folder.
    explicit DataContainer(hw::Engine* engine) : BaseDataContainer(engine) {}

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

    // The registered record of `engine`, which every part of the game reads and writes:
    // the creation step of a scene's data master registers it, and it stays registered
    // for the engine's life. Null before the first data master.
    static DataContainer* Of(const hw::Engine& engine);
    // `engine`'s container, made with the built values at first use and kept, with its
    // values, for the engine's life, across scene loads.
    static DataContainer& Asset(hw::Engine& engine);
    // The built values, as the content gives them (gamedata.json), checked by the rules.
    static const DataContainer& Built();

    // Adds cash; a negative amount charges, without bound in either direction.
    void GetCash(int cash);

    void initializeContainer() override;
    void resetAllToInitialValues();
    void saveContainer() override;
    void loadContainer() override;
    void createContainerData() override;
    // saveContainer for a caller that tells the player itself: whether the file was
    // written, and if not why. saveContainer raises SaveFailed instead.
    bool Save(SaveFailure* failure = nullptr);

    // The save file's path: the engine's persistent data folder and "GameData.dat"
    // (throws for a container of no engine).
    std::string SavePath() const;
    static constexpr const char* FileName = "GameData.dat";
    // Where unreadable save files are kept before a new one is written: "GameData.dat.bad",
    // then "GameData.dat.bad.1" and on, up to DamagedCopies files.
    std::string DamagedSavePath(int copy = 0) const;
    static constexpr int DamagedCopies = 5;

    // The name of the kept copy when the last load refused the save file, else empty;
    // the menu tells the player once and clears it.
    std::string refusedSave;
    // The same when the last load dropped the running job, which names a city or a
    // mission point this world does not have (the career in the file goes on).
    std::string droppedJob;

    GameDataObject snapshot() const;
    // Puts back the values of a snapshot taken from this record (a change that could not
    // be saved is undone with it).
    void restore(GameDataObject&& data);
    static std::string_view LocationName(Location location);

    static const hw::ExposedType& Exposed();

  private:
    hw::Platform& platform() const;
    // Writes the snapshot; false (with an error line) when the file could not be written
    // or a value breaks a rule.
    bool writeFile(std::string_view report, SaveFailure* failure = nullptr);
    // writeFile that raises SaveFailed when it fails.
    void writeOrTell(std::string_view report);
    // Keeps the save file as it was beside it: moved, when it is refused, or copied, when
    // only its running job is dropped.
    void keepDamagedFile(bool jobOnly);
    // Copies the record's values (not `refusedSave` or `droppedJob`).
    void takeValuesOf(const DataContainer& other);
    // Takes the values of a save file; throws when an array is too short to read.
    void takeSaved(GameDataObject&& data);
    // Appends the trucks of the content that the table lacks (those after its last,
    // whose names it does not hold), for sale at the first levels.
    void addContentTrucks();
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
