/*
 * Holds the player's progress in memory and moves it to and from the save file. Asset() fills the
 * process-wide object from the built data file; initializeContainer() makes a container the
 * current one and resets the progress when no first-run setting is stored. Saving hands a snapshot
 * to the serializer, while loading reads a whole snapshot, checks it and only then copies it over.
 * When loading fails, an existing file is moved aside and a new one is written from the values in
 * memory.
 */
#include "game/Source/DataControl/GameData/DataContainer.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Source/DataControl/GameData/GameDataObject.h"
#include "game/Source/Utilities/ContentFile.h"
#include "game/Source/Utilities/DataSerializer.h"

namespace haulway {

DataContainer* DataContainer::instance = nullptr;

namespace {

constexpr const char* AssetFile = "gamedata.json";

// Copies the built values of the data asset into `c`.
void fillFromAsset(DataContainer& c) {
    // Fill demands a key for each settable field of Exposed(), so a new field entry there also
    // needs a value in the asset file.
    ContentFile::Fill(DataContainer::Exposed(), &c, ContentFile::Load(AssetFile), AssetFile);
    if (c.trucksData.empty()) throw ContentError(std::string(AssetFile) + ": /trucksData is empty");
}

}  // namespace

DataContainer& DataContainer::Asset() {
    static DataContainer asset;
    // A throwing initialiser is tried again at the next call.
    static const bool filled = (fillFromAsset(asset), true);
    (void)filled;
    return asset;
}

void DataContainer::ReloadAsset() {
    // Filling a separate object first means that a bad asset file throws before the live container
    // is changed.
    DataContainer fresh;
    fillFromAsset(fresh);
    DataContainer& asset = Asset();
    hw::Json values = Exposed().toJson(&fresh);
    Exposed().fromJson(&asset, values);
    // Once cleared, the pointer stays null until initializeContainer() is called again, just as at
    // program start.
    if (instance == &asset) instance = nullptr;
}

void DataContainer::GetCash(int cash) {
    userCash += cash;
}

void DataContainer::initializeContainer() {
    instance = this;
    // The key is tested but not stored here, so each call resets the progress until other code
    // sets it.
    if (!hw::Platform::Current().settings().has(SettingKeys::FirstRun)) resetAllToInitialValues();
    hw::Log::Info("<b>Data Container initialized</b>");
}

// Only cash, the chosen truck, ownership, upgrade levels and the loadGame flag go back; prices,
// jobs, position, fuel and health keep their values.
void DataContainer::resetAllToInitialValues() {
    userCash = 900;
    lastTruck = 0;
    for (auto& truck : trucksData) {
        truck.isUnlocked = false;
        truck.upgData.capacity = 1;
        truck.upgData.fuel = 1;
        truck.upgData.engine = 1;
    }
    // lastTruck now points at entry 0, so that truck has to be owned.
    if (!trucksData.empty()) trucksData[0].isUnlocked = true;
    loadGame = false;
}

std::string DataContainer::SavePath() {
    return hw::Platform::Current().persistentDataPath() + "/" + FileName;
}

std::string DataContainer::DamagedSavePath() {
    return SavePath() + ".bad";
}

// The order must match the constructor's parameters; dayTimer, fuel and health are all floats, so
// swapping two of them would still compile.
DataContainer::GameDataObject DataContainer::snapshot() const {
    return GameDataObject(userCash, controlType, lastTruck, lastPos, lastRot, location, loadGame,
                          tsd, trucksData, missions, currentMission, day, dayTimer, fuel, health);
}

bool DataContainer::writeFile(std::string_view report) {
    std::string path = SavePath();
    // A failure ends here as an error line and a false result instead of an exception in the
    // caller.
    try {
        DataSerializer::WriteToBinaryFile(path, snapshot(), false);
    } catch (const std::exception& e) {
        // The previous file stays as it was; the progress is still in memory.
        hw::Log::Error(std::string("<color=red>[Save report] not saved</color>\npath: ") + path +
                       "\n" + e.what());
        return false;
    }
    hw::Log::Info(std::string(report) + path);
    return true;
}

void DataContainer::saveContainer() {
    writeFile("<color=green>[Save report] saved <b>levels</b> resources</color>\npath: ");
}

void DataContainer::createContainerData() {
    writeFile("<color=red>[Create report] created <b>levels</b> resources</color>\npath: ");
}

namespace {

// A value the rest of the game could not use, found while copying the save file.
class UnusableSave : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Every value the rest of the game indexes with must point at something.
void CheckUsable(const DataContainer::GameDataObject& d) {
    // loadContainer() reads elements 0 to 2 of lastPos and 0 to 3 of lastRot, so shorter arrays
    // would be read past their end.
    if (d.lastPos.size() < 3) throw UnusableSave("lastPos has fewer than 3 elements");
    if (d.lastRot.size() < 4) throw UnusableSave("lastRot has fewer than 4 elements");
    // The cast turns a negative value into a very large one, so a single comparison covers both
    // ends of the range: with a 32-bit unsigned, -1 becomes 4294967295, which is not below 3.
    if (static_cast<unsigned>(d.controlType) >= DataContainer::ControlTypeCount)
        throw UnusableSave("controlType out of range");
    if (static_cast<unsigned>(d.location) >= DataContainer::LocationCount)
        throw UnusableSave("location out of range");
    if (d.trucksData.empty()) throw UnusableSave("the truck table is empty");
    if (d.lastTruck < 0 || d.lastTruck >= static_cast<int>(d.trucksData.size()))
        throw UnusableSave("lastTruck is not a truck of the table");
    // An empty job list is refused here too, because even index 0 is not below a size of 0.
    if (d.currentMission < 0 || d.currentMission >= static_cast<int>(d.missions.size()))
        throw UnusableSave("currentMission is not a job slot");
    if (!d.tsd.wellFormed()) throw UnusableSave("tsd has short pos or rot arrays");
}

}  // namespace

void DataContainer::loadContainer() {
    std::string path = SavePath();
    try {
        GameDataObject data = DataSerializer::ReadFromBinaryFile<GameDataObject>(path);
        // All or nothing: a file that fails any check changes nothing in memory.
        CheckUsable(data);
        userCash = data.userCash;
        controlType = data.controlType;
        lastTruck = data.lastTruck;
        lastPos = hw::Vec3(data.lastPos[0], data.lastPos[1], data.lastPos[2]);
        // The stored order differs from the constructor's: element 3 goes in first, so a stored
        // {0, 0.6, 0, 0.8} is passed as 0.8, 0, 0.6, 0.
        lastRot = hw::Quat(data.lastRot[3], data.lastRot[0], data.lastRot[1], data.lastRot[2]);
        location = data.location;
        trucksData = std::move(data.trucksData);
        missions = std::move(data.missions);
        currentMission = data.currentMission;
        loadGame = data.loadGame;
        tsd = std::move(data.tsd);
        day = data.day;
        dayTimer = data.dayTimer;
        fuel = data.fuel;
        health = data.health;
    } catch (const std::exception& e) {
        std::error_code ec;
        // With no file at all, as before the first save, there is nothing to warn about or keep,
        // and a first file is simply written.
        if (std::filesystem::exists(path, ec)) {
            hw::Log::Warning("Save file " + path + " cannot be used: " + e.what());
            // This has to come before createContainerData(), which writes to the same path and
            // would replace the old file.
            keepDamagedFile();
        }
        createContainerData();
        return;
    }
    hw::Log::Info("<color=orange>[Load report] loaded <b>levels</b> resources</color>\npath: " +
                  path);
}

void DataContainer::keepDamagedFile() const {
    std::error_code ec;
    std::filesystem::path file = SavePath();
    if (!std::filesystem::exists(file, ec)) return;
    // The error_code form reports failure through ec instead of throwing; this runs inside
    // loadContainer()'s catch block, so an exception would escape to its caller. An earlier kept
    // file of the same name is replaced, so at most one damaged copy remains.
    std::filesystem::rename(file, DamagedSavePath(), ec);
    if (ec) {
        hw::Log::Error("Cannot keep the unreadable save file as " + DamagedSavePath() + ": " +
                       ec.message());
    } else {
        hw::Log::Warning("The unreadable save file is kept as " + DamagedSavePath());
    }
}

std::string_view DataContainer::LocationName(Location location) {
    // The enum value is the index, so the order must follow Location: MUNICH is 5 and picks
    // names[5]. A new city needs an entry here and a higher LocationCount.
    static constexpr std::string_view names[] = {"LYON",   "GENEVA",   "DIJON", "BERN",  "ZURICH",
                                                 "MUNICH", "GRENOBLE", "TURIN", "MILAN", "NEWCITY"};
    // A value outside the enum, negative ones included, fails the size test below and gives
    // "UNKNOWN".
    auto i = static_cast<unsigned>(location);
    return i < std::size(names) ? names[i] : std::string_view("UNKNOWN");
}

const hw::ExposedType& DataContainer::Exposed() {
    using D = DataContainer;
    // The table decides both what the asset file must contain and what ReloadAsset() copies back.
    // The names are the JSON keys, so renaming one means changing the asset file as well.
    static const auto table = hw::Exposure<D>("DataContainer")
                                  .field("userCash", &D::userCash)
                                  .field("controlType", &D::controlType)
                                  .field("lastTruck", &D::lastTruck)
                                  .field("lastPos", &D::lastPos)
                                  .field("lastRot", &D::lastRot)
                                  .field("location", &D::location)
                                  .field("loadGame", &D::loadGame)
                                  .field("tsd", &D::tsd)
                                  .field("trucksData", &D::trucksData)
                                  .field("missions", &D::missions)
                                  .field("currentMission", &D::currentMission)
                                  .field("day", &D::day)
                                  .field("dayTimer", &D::dayTimer)
                                  .field("fuel", &D::fuel)
                                  .field("health", &D::health)
                                  .operation("GetCash", &D::GetCash)
                                  .operation("resetAllToInitialValues", &D::resetAllToInitialValues)
                                  .operation("saveContainer", &D::saveContainer)
                                  .operation("loadContainer", &D::loadContainer);
    return table;
}

}  // namespace haulway
