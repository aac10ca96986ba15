#include "game/save/DataContainer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ValueRules.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "game/base/ContentFile.h"
#include "game/base/GameEvents.h"
#include "game/save/ContainerAsset.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/RecordLimits.h"
#include "game/save/StoredRecords.h"

namespace haulway {

namespace {

constexpr const char* AssetFile = "gamedata.json";

// Copies the built values of the data asset into `c`.
void fillFromAsset(DataContainer& c) {
    ContentFile::Fill(DataContainer::Exposed(), &c, ContentFile::Load(AssetFile), AssetFile);
}

}  // namespace

const DataContainer& DataContainer::Built() {
    static DataContainer built;
    // A throwing initialiser is tried again at the next call.
    static const bool filled = (fillFromAsset(built), true);
    (void)filled;
    return built;
}

DataContainer* DataContainer::Of(const hw::Engine& engine) {
    return engine.services().get<DataContainer>();
}

DataContainer& DataContainer::Asset(hw::Engine& engine) {
    return ContainerAsset<DataContainer>::Of(engine,
                                             [](DataContainer& c) { c.takeValuesOf(Built()); });
}

void DataContainer::takeValuesOf(const DataContainer& other) {
    Exposed().fromJson(this, Exposed().toJson(&other));
}

void DataContainer::GetCash(int cash) {
    // Without bound, as far as the field reaches: a sum beyond it stays at its end.
    long long sum = static_cast<long long>(userCash) + cash;
    sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
    userCash = static_cast<int>(sum);
}

void DataContainer::initializeContainer() {
    registerAs(*this);
    if (!platform().settings().has(SettingKeys::FirstRun)) resetAllToInitialValues();
    hw::Log::Info("<b>Data Container initialized</b>");
}

void DataContainer::resetAllToInitialValues() {
    userCash = 900;
    lastTruck = 0;
    for (auto& truck : trucksData) {
        truck.isUnlocked = false;
        truck.upgData.capacity = 1;
        truck.upgData.fuel = 1;
        truck.upgData.engine = 1;
    }
    if (!trucksData.empty()) trucksData[0].isUnlocked = true;
    loadGame = false;
}

hw::Platform& DataContainer::platform() const {
    if (!engine()) throw std::logic_error("the game data belongs to no engine");
    return hw::Platform::Of(*engine());
}

std::string DataContainer::SavePath() const {
    return platform().persistentDataPath() + "/" + FileName;
}

DataContainer::GameDataObject DataContainer::snapshot() const {
    return GameDataObject(userCash, controlType, lastTruck, lastPos, lastRot, location, loadGame,
                          tsd, trucksData, missions, currentMission, day, dayTimer, fuel, health);
}

bool DataContainer::writeFile(std::string_view report, SaveFailure* failure) {
    const std::string path = SavePath();
    std::optional<SaveFailure> failed;
    // A value the loader would refuse is never written: the file on disk stays usable.
    if (auto problem = Exposed().check(this)) {
        failed = SaveFailure::OfValue(problem->describe("DataContainer"));
    } else {
        try {
            DataSerializer::WriteToBinaryFile(path, snapshot(), false);
        } catch (const SerializationError& e) {
            failed = SaveFailure::OfSystem(e.code(), e.what());
        }
    }
    if (failed) {
        // The previous file stays as it was; the progress is still in memory.
        hw::Log::Error(std::string("<color=red>[Save report] not saved</color>\npath: ") + path +
                       "\n" + failed->detail);
        if (failure) *failure = std::move(*failed);
        return false;
    }
    hw::Log::Info(std::string(report) + path);
    return true;
}

void DataContainer::writeOrTell(std::string_view report) {
    SaveFailure failure;
    if (writeFile(report, &failure)) return;
    if (hw::Engine* e = engine()) e->events().publish(SaveFailed{failure.reason});
}

void DataContainer::saveContainer() {
    writeOrTell("<color=green>[Save report] saved <b>levels</b> resources</color>\npath: ");
}

void DataContainer::createContainerData() {
    writeOrTell("<color=red>[Create report] created <b>levels</b> resources</color>\npath: ");
}

bool DataContainer::Save(SaveFailure* failure) {
    return writeFile("<color=green>[Save report] saved <b>levels</b> resources</color>\npath: ",
                     failure);
}

namespace {

// A save file the game cannot use.
class UnusableSave : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void DataContainer::takeSaved(GameDataObject&& data) {
    if (data.lastPos.size() < 3)
        throw UnusableSave("lastPos has " + std::to_string(data.lastPos.size()) +
                           " elements, fewer than 3");
    if (data.lastRot.size() < 4)
        throw UnusableSave("lastRot has " + std::to_string(data.lastRot.size()) +
                           " elements, fewer than 4");
    if (data.trucksData.empty()) throw UnusableSave("trucksData holds no truck");
    userCash = data.userCash;
    controlType = data.controlType;
    lastTruck = data.lastTruck;
    lastPos = hw::Vec3(data.lastPos[0], data.lastPos[1], data.lastPos[2]);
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
}

void DataContainer::restore(GameDataObject&& data) {
    takeSaved(std::move(data));
}

void DataContainer::addContentTrucks() {
    // A truck's model is the content's at the same index, and the content grows at the
    // end: the trucks after the saved table's last are the new ones.
    const std::vector<TruckData>& content = Built().trucksData;
    for (std::size_t i = trucksData.size(); i < content.size(); ++i) {
        const TruckData& built = content[i];
        bool saved = false;
        for (const TruckData& t : trucksData)
            saved = saved || t.name == built.name;
        if (saved) continue;
        // A truck new to the player: for sale, at the first levels, as a reset leaves it.
        TruckData added = built;
        added.isUnlocked = false;
        added.upgData = TruckData::UpgradesData{};
        trucksData.push_back(std::move(added));
    }
}

namespace {

// What of the running job (the active job in the slot `currentMission` names) this
// world lacks: its start or destination city, or its delivery point; empty when it fits
// or the world is not known. A saved job names them by their indices in the world's
// cities and each city's mission points.
std::string RunningJobMisfit(const DataContainer& d) {
    const ContentContainer* content = d.engine() ? ContentContainer::Of(*d.engine()) : nullptr;
    if (!content || content->missionPoints.empty()) return {};
    if (d.currentMission < 0 || d.currentMission >= static_cast<int>(d.missions.size())) return {};
    const Mission& job = d.missions[static_cast<size_t>(d.currentMission)];
    if (!job.active) return {};
    const int cities = static_cast<int>(content->missionPoints.size());
    auto city = [&](const char* name, int index) -> std::string {
        if (index >= 0 && index < cities) return {};
        return std::string(name) + " " + std::to_string(index) + " is no city of this world (" +
               std::to_string(cities) + " cities)";
    };
    if (std::string why = city("_startCity", job._startCity); !why.empty()) return why;
    if (std::string why = city("_finishCity", job._finishCity); !why.empty()) return why;
    const int points = content->missionPoints[static_cast<size_t>(job._finishCity)];
    if (job._finishPoint < 0 || job._finishPoint >= points)
        return "_finishPoint " + std::to_string(job._finishPoint) + " is no mission point of " +
               std::string(DataContainer::LocationName(
                   static_cast<DataContainer::Location>(job._finishCity))) +
               " (" + std::to_string(points) + " points)";
    return {};
}

// The running job fits the world the game has.
std::string RunningJobFits(const DataContainer& d, int) {
    const std::string why = RunningJobMisfit(d);
    return why.empty() ? std::string() : "names a running job whose " + why;
}

}  // namespace

void DataContainer::loadContainer() {
    const std::string path = SavePath();
    platform().dataFolder().removeStaleTemporaries(FileName);
    std::string droppedBecause;
    try {
        // All or nothing: the file's values are checked in a candidate first, so a
        // file that fails any check changes nothing in memory.
        DataContainer candidate(engine());
        candidate.takeSaved(DataSerializer::ReadFromBinaryFile<GameDataObject>(path));
        candidate.addContentTrucks();
        // A running job that no longer fits the world is dropped, the rest goes on.
        droppedBecause = RunningJobMisfit(candidate);
        if (!droppedBecause.empty())
            candidate.missions[static_cast<size_t>(candidate.currentMission)].active = false;
        if (auto problem = Exposed().check(&candidate))
            throw UnusableSave(problem->describe("DataContainer"));
        takeValuesOf(candidate);
    } catch (const std::exception& e) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            hw::Log::Warning("Save file " + path + " cannot be used: " + e.what());
            keepDamagedFile(false);
        }
        createContainerData();
        return;
    }
    hw::Log::Info("<color=orange>[Load report] loaded <b>levels</b> resources</color>\npath: " +
                  path);
    if (!droppedBecause.empty()) {
        hw::Log::Warning("The running job of " + path + " cannot be continued: its " +
                         droppedBecause + "; the career goes on without it");
        keepDamagedFile(true);
    }
}

std::string DataContainer::DamagedSavePath(int copy) const {
    return hw::DamagedCopyPath(SavePath(), copy).string();
}

void DataContainer::keepDamagedFile(bool jobOnly) {
    std::string why;
    const std::string kept = hw::KeepDamagedFile(SavePath(), DamagedCopies, jobOnly, &why);
    if (kept.empty())
        hw::Log::Error("Cannot keep the save file as it was: " + why);
    else
        hw::Log::Warning("The save file as it was is kept as " + kept);
    (jobOnly ? droppedJob : refusedSave) = kept.empty() ? FileName : kept;
}

std::string_view DataContainer::LocationName(Location location) {
    static constexpr std::string_view names[] = {"LYON",   "GENEVA",   "DIJON", "BERN",  "ZURICH",
                                                 "MUNICH", "GRENOBLE", "TURIN", "MILAN", "NEWCITY"};
    auto i = static_cast<unsigned>(location);
    return i < std::size(names) ? names[i] : std::string_view("UNKNOWN");
}

namespace {

// The truck that is driven: one of the table, and one the content has a model for.
std::string DrivenTruck(const DataContainer& d, int truck) {
    std::string problem = hw::rules::IndexInto<DataContainer, TruckData>{&DataContainer::trucksData,
                                                                         "trucksData"}(d, truck);
    const ContentContainer* content = d.engine() ? ContentContainer::Of(*d.engine()) : nullptr;
    if (problem.empty() && content && truck >= static_cast<int>(content->trucksContent.size()))
        problem = "is " + std::to_string(truck) + ", beyond the " +
                  std::to_string(content->trucksContent.size()) + " truck models of the content";
    return problem;
}

// One truck for each model of the content: a truck is shown and driven with the model
// at its index, and a loaded table shorter than the content's gets the content's later
// trucks added, so a shorter one would not come back as it was saved.
std::string TrucksWithModels(const DataContainer& d, const std::vector<TruckData>& trucks) {
    const ContentContainer* content = d.engine() ? ContentContainer::Of(*d.engine()) : nullptr;
    if (!content || content->trucksContent.empty()) return {};
    const std::size_t models = content->trucksContent.size();
    if (trucks.size() > models)
        return "holds " + std::to_string(trucks.size()) + " trucks, more than the " +
               std::to_string(models) + " truck models of the content";
    if (trucks.size() < models)
        return "holds " + std::to_string(trucks.size()) + " trucks, fewer than the " +
               std::to_string(models) + " truck models of the content";
    return {};
}

// The record as the save file holds it fits the room a save has.
// More than the record can take once stored: its texts' bytes, and a generous share for
// every text's, record's and number's framing and for the type descriptions.
std::size_t MostStoredBytes(const DataContainer& d) {
    constexpr std::size_t PerText = 32, PerRecord = 512, Framing = 8192;
    std::size_t bytes = Framing + PerRecord * (1 + d.trucksData.size() + d.missions.size());
    for (const TruckData& t : d.trucksData)
        bytes += PerText + t.name.size();
    for (const Mission& m : d.missions) {
        bytes += PerText + m.cargoType.size();
        for (const std::string& c : m.cargoTypes)
            bytes += PerText + c.size();
    }
    return bytes;
}

std::string StoredSize(const DataContainer& d) {
    // Written out only when it may come near the room: most records are far below it.
    if (MostStoredBytes(d) <= RecordLimits::StoredBytes) return {};
    std::size_t bytes = 0;
    try {
        bytes = DataSerializer::ToBytes(d.snapshot()).size();
    } catch (const SerializationError& e) {
        return std::string("cannot be stored: ") + e.what();
    }
    if (bytes > RecordLimits::StoredBytes)
        return "as a whole is stored in " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(RecordLimits::StoredBytes) + " a save may hold";
    return {};
}

}  // namespace

// The rules of each field, run on load, on a console `set`, on the built values
// and before every save. `controlType` and `location` take any value: a mode the
// game does not know changes neither steering switch, and a location that matches
// no city starts a new game in the first city.
const hw::ExposedType& DataContainer::Exposed() {
    using D = DataContainer;
    using namespace hw::rules;
    static const auto table =
        hw::Exposure<D>("DataContainer")
            .field("userCash", &D::userCash)
            .field("controlType", &D::controlType)
            .field("lastTruck", &D::lastTruck, DrivenTruck)
            .field("lastPos", &D::lastPos, Finite{})
            .field("lastRot", &D::lastRot, Rotation{})
            .field("location", &D::location)
            .field("loadGame", &D::loadGame)
            .field("tsd", &D::tsd)
            .field("trucksData", &D::trucksData, Length{1}, TrucksWithModels)
            .field("missions", &D::missions, Length{1, RecordLimits::Jobs})
            .field("currentMission", &D::currentMission,
                   IndexInto<D, Mission>{&D::missions, "missions"}, RunningJobFits)
            .field("day", &D::day)
            .field("dayTimer", &D::dayTimer, Finite{})
            .field("fuel", &D::fuel, Finite{})
            .field("health", &D::health, Finite{})
            .rule(StoredSize)
            .operation("GetCash", &D::GetCash)
            .operation("resetAllToInitialValues", &D::resetAllToInitialValues)
            .operation("saveContainer",
                       [](D& d) {
                           SaveFailure failure;
                           if (!d.Save(&failure)) throw hw::ExposureError(failure.text());
                       })
            .operation("loadContainer", &D::loadContainer);
    return table;
}

}  // namespace haulway
