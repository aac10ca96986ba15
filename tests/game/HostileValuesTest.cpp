// Hostile values through each way into the game-data record: the save file, the
// content (gamedata.json) and the console's `set`. One row per kind of field; each is
// refused with a message naming the field, or handled as the game handles it, and
// a refused value never reaches the save file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/base/ContentFile.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/RecordLimits.h"
#include "game/save/StoredRecords.h"
#include "tests/support/GameKit.h"

using namespace haulway;
namespace fs = std::filesystem;
using GameData = DataContainer::GameDataObject;

namespace {

// Feeds one table of bad values through the three entrances of the game-data record and checks
// that each is either refused with the field named or used as it is. A row holds the fault twice,
// as a JSON value for the content and the console and as a function that writes it into a save.
// The tests walk the whole table, with Dotted() turning the JSON pointer into the path the console
// uses. The last tests cover what one field cannot show: more trucks than models, cash at the ends
// of its range, and a save refused because of a broken value in memory.
struct Row {
    const char* kind;
    const char* pointer;                    // where the value sits, as a JSON pointer
    hw::Json value;                         // the hostile value for the content and the console
    std::function<void(GameData&)> inSave;  // the same fault written into a save file
    bool handled;                           // the game uses it as it is instead of refusing it
};

// A save stores floats directly and can hold a NaN, which JSON has no number for. The JSON side
// uses numbers beyond the range of a float instead, such as 1e39 against a maximum of about
// 3.4e38.
const float NaN = std::numeric_limits<float>::quiet_NaN();

std::vector<Row> Rows() {
    return {
        {"index", "/lastTruck", 7, [](GameData& d) { d.lastTruck = 7; }, false},
        {"index", "/currentMission", 1e300, [](GameData& d) { d.currentMission = 3; }, false},
        {"enum", "/location", 10,
         [](GameData& d) { d.location = static_cast<DataContainer::Location>(10); }, true},
        {"enum", "/controlType", 4096,
         [](GameData& d) { d.controlType = static_cast<DataContainer::ControlTypes>(4096); }, true},
        {"level", "/trucksData/1/upgData/engine", -1,
         [](GameData& d) { d.trucksData[1].upgData.engine = -1; }, false},
        {"level", "/trucksData/0/upgData/fuel", 99,
         [](GameData& d) { d.trucksData[0].upgData.fuel = 99; }, false},
        {"float", "/fuel", 1e300, [](GameData& d) { d.fuel = NaN; }, false},
        {"float", "/lastPos/1", 1e39, [](GameData& d) { d.lastPos[1] = NaN; }, false},
        {"float", "/trucksData/2/speed", 0, [](GameData& d) { d.trucksData[2].speed = NaN; },
         false},
        {"amount", "/trucksData/1/price", -5, [](GameData& d) { d.trucksData[1].price = -5; },
         false},
        {"amount", "/userCash", -2147483648,
         [](GameData& d) { d.userCash = std::numeric_limits<int>::min(); }, true},
        {"amount", "/userCash", 99999999999, nullptr, false},
        {"amount", "/userCash", 1.5, nullptr, false},
        // A name of 14 MB: five of them once made a save the loader refused.
        {"text", "/trucksData/1/name", std::string(14 << 20, 'N'),
         [](GameData& d) { d.trucksData[1].name = std::string(14 << 20, 'N'); }, false},
        {"text", "/missions/0/cargoType", std::string(257, 'C'),
         [](GameData& d) { d.missions[0].cargoType = std::string(257, 'C'); }, false},
        {"list", "/missions/0/cargoTypes", hw::Json(std::vector<std::string>(65, "FOOD")),
         [](GameData& d) { d.missions[0].cargoTypes.assign(65, "FOOD"); }, false},
        {"list", "/tsd/pos", hw::Json::array({0, 0, 0, 0}),
         [](GameData& d) {
             d.tsd.pos = {0.f, 0.f, 0.f, 0.f};
         },
         false},
    };
}

// "/trucksData/1/upgData/engine" as the console writes it: "trucksData[1].upgData.engine".
std::string Dotted(const std::string& pointer) {
    std::string out;
    // Starts behind the leading slash.
    size_t at = 1;
    while (at <= pointer.size()) {
        size_t next = pointer.find('/', at);
        if (next == std::string::npos) next = pointer.size();
        const std::string part = pointer.substr(at, next - at);
        // A part made up of digits alone is an array index and goes into brackets without a dot.
        // "/lastPos/1" gives "lastPos" and then "[1]", so "lastPos[1]".
        const bool index = part.find_first_not_of("0123456789") == std::string::npos;
        out += index ? "[" + part + "]" : (out.empty() ? "" : ".") + part;
        at = next + 1;
    }
    return out;
}

// A program with its containers registered and a data folder of its own.
class HostileValues : public ::testing::Test {
  protected:
    std::unique_ptr<haulway::testing::GameKit> kit = std::make_unique<haulway::testing::GameKit>();
    fs::path save() const { return kit->record().SavePath(); }
    GameData readSave() const {
        return DataSerializer::ReadFromBinaryFile<GameData>(save().string());
    }
};

TEST_F(HostileValues, FromTheSaveFileAreRefusedWholeOrHandled) {
    for (const Row& row : Rows()) {
        if (!row.inSave) continue;
        SCOPED_TRACE(std::string(row.kind) + " " + row.pointer);
        kit = std::make_unique<haulway::testing::GameKit>();  // a fresh program
        DataContainer& dc = kit->record();
        GameData hostile = dc.snapshot();
        hostile.userCash = 5555;
        row.inSave(hostile);
        DataSerializer::WriteToBinaryFile(save().string(), hostile);

        hw::LogCapture log;
        dc.refusedSave.clear();
        dc.loadContainer();
        const std::string path = Dotted(row.pointer);
        if (row.handled) {
            EXPECT_EQ(log.count("[Load report]"), 1);
            EXPECT_EQ(DataContainer::Exposed().get(&dc, path),
                      GameData::Exposed().get(&hostile, path));
            EXPECT_TRUE(dc.refusedSave.empty());
            continue;
        }
        // Refused: nothing of the file reaches memory, the file is kept aside, the player
        // is told, and the new file holds the values in memory.
        EXPECT_EQ(log.count("[Create report]"), 1);
        EXPECT_TRUE(log.contains(path.substr(0, path.find_first_of(".[")))) << "no field named";
        EXPECT_EQ(dc.userCash, 900);
        EXPECT_EQ(dc.refusedSave, "GameData.dat.bad");
        EXPECT_TRUE(fs::exists(dc.DamagedSavePath()));
        EXPECT_EQ(readSave().userCash, 900);
        EXPECT_FALSE(DataContainer::Exposed().check(&dc));
    }
}

TEST_F(HostileValues, FromTheContentStopTheStartWithTheFileAndThePath) {
    const hw::Json built = ContentFile::Load("gamedata.json");
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.pointer);
        // A fresh copy for each row, so that one fault does not carry over into the next.
        hw::Json content = built;
        content[hw::Json::json_pointer(row.pointer)] = row.value;
        // A container of its own, so a value that is accepted does not touch the shared one.
        DataContainer filled;
        try {
            ContentFile::Fill(DataContainer::Exposed(), &filled, content, "gamedata.json");
            // Reached when Fill did not throw, which is right for handled rows alone.
            EXPECT_TRUE(row.handled) << "accepted " << row.value.dump();
        } catch (const ContentError& e) {
            EXPECT_FALSE(row.handled) << e.what();
            // The space at the end closes the path, so a message about a longer path with the same
            // beginning does not match.
            const std::string start = std::string("gamedata.json: ") + row.pointer + " ";
            EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
        }
    }
}

TEST_F(HostileValues, FromTheConsoleAreRefusedAndNeverSaved) {
    DataContainer& dc = kit->record();
    const hw::ExposedType& type = DataContainer::Exposed();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.pointer);
        const std::string path = Dotted(row.pointer);
        const hw::Json before = type.get(&dc, path);
        try {
            type.set(&dc, path, row.value);
            EXPECT_TRUE(row.handled) << "accepted " << row.value.dump();
            EXPECT_EQ(type.get(&dc, path), row.value);
            type.set(&dc, path, before);
        } catch (const hw::ExposureError& e) {
            EXPECT_FALSE(row.handled) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_EQ(type.get(&dc, path), before);
        }
        ASSERT_TRUE(dc.Save());
        const GameData saved = readSave();
        EXPECT_EQ(GameData::Exposed().get(&saved, path), before);
    }
}

// Texts and lists each within their rules may still add up to more than a save holds:
// the record as a whole is refused then, on the console and in a file alike.
TEST_F(HostileValues, ARecordTooLargeToStoreIsRefusedWhole) {
    DataContainer& dc = kit->record();
    const hw::ExposedType& type = DataContainer::Exposed();
    const hw::Json job = type.get(&dc, "missions[0]");
    hw::Json big = job;
    big["cargoTypes"] = std::vector<std::string>(RecordLimits::CargoTypes,
                                                 std::string(RecordLimits::TextBytes, 'x'));
    std::string refusal;
    size_t jobs = 1;
    for (; jobs <= RecordLimits::Jobs && refusal.empty(); ++jobs) {
        hw::Json all = hw::Json::array();
        for (size_t i = 0; i < jobs; ++i)
            all.push_back(big);
        try {
            type.set(&dc, "missions", all);
        } catch (const hw::ExposureError& e) {
            refusal = e.what();
        }
    }
    EXPECT_NE(refusal.find("DataContainer as a whole is stored in"), std::string::npos) << refusal;
    EXPECT_LT(jobs, RecordLimits::Jobs) << "the whole record's rule comes before the list's";
    EXPECT_FALSE(type.check(&dc));
    ASSERT_TRUE(dc.Save());

    GameData hostile = dc.snapshot();
    hostile.userCash = 5555;
    hostile.missions.assign(RecordLimits::Jobs, hostile.missions[0]);
    for (Mission& m : hostile.missions)
        m.cargoTypes.assign(RecordLimits::CargoTypes, std::string(RecordLimits::TextBytes, 'x'));
    DataSerializer::WriteToBinaryFile(save().string(), hostile);
    ASSERT_GT(fs::file_size(save()), RecordLimits::StoredBytes);
    hw::LogCapture log;
    dc.loadContainer();
    EXPECT_TRUE(log.contains("as a whole is stored in")) << log.lines().size();
    EXPECT_NE(dc.userCash, 5555);
    EXPECT_EQ(dc.refusedSave, "GameData.dat.bad");
}

// The rule of the whole record refuses exactly the records whose stored form passes the
// room a save has, whatever their texts and lists are made of.
TEST_F(HostileValues, TheWholeRecordRuleMeasuresTheStoredForm) {
    hw::Engine& engine = kit->engine();
    const DataContainer& built = kit->record();
    for (std::size_t jobs : {1u, 16u, 64u})
        for (std::size_t types : {0u, 1u, 64u})
            for (std::size_t length : {0u, 1u, 128u, 256u}) {
                SCOPED_TRACE(std::to_string(jobs) + " jobs of " + std::to_string(types) +
                             " cargo types of " + std::to_string(length) + " bytes");
                DataContainer d(&engine);
                DataContainer::Exposed().fromJson(&d, DataContainer::Exposed().toJson(&built));
                d.missions.assign(jobs, d.missions[0]);
                for (Mission& m : d.missions) {
                    m.cargoTypes.assign(types, std::string(length, 'c'));
                    m.cargoType = std::string(length, 't');
                }
                for (TruckData& t : d.trucksData)
                    t.name = std::string(std::max<std::size_t>(length, 1), 'n');
                const std::size_t stored = DataSerializer::ToBytes(d.snapshot()).size();
                const auto problem = DataContainer::Exposed().check(&d);
                EXPECT_EQ(problem.has_value(), stored > RecordLimits::StoredBytes)
                    << stored << " bytes: " << (problem ? problem->what : "taken");
            }
}

// The table holds one truck for each truck model; the console cannot shorten it (a
// loaded table that is shorter, from an older content, gets the later trucks added).
TEST_F(HostileValues, TheTruckTableKeepsOneTruckForEachModel) {
    DataContainer& dc = kit->record();
    const hw::ExposedType& type = DataContainer::Exposed();
    hw::Json trucks = type.get(&dc, "trucksData");
    trucks.erase(trucks.size() - 1);
    try {
        type.set(&dc, "trucksData", trucks);
        ADD_FAILURE() << "a shorter table was accepted";
    } catch (const hw::ExposureError& e) {
        EXPECT_NE(std::string(e.what()).find("trucksData holds 4 trucks, fewer than the 5 truck "
                                             "models of the content"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(dc.trucksData.size(), 5u);
}

// Ten trucks in a save for five truck models: the truck driven would have no model.
TEST_F(HostileValues, MoreTrucksThanTheContentHasModelsAreRefused) {
    DataContainer& dc = kit->record();
    GameData hostile = dc.snapshot();
    hostile.trucksData.resize(10, hostile.trucksData[1]);
    for (size_t i = 5; i < 10; ++i)
        hostile.trucksData[i].name = "LATER " + std::to_string(i);
    hostile.lastTruck = 7;
    hostile.userCash = 5555;
    DataSerializer::WriteToBinaryFile(save().string(), hostile);
    hw::LogCapture log;
    dc.loadContainer();
    EXPECT_TRUE(log.contains("lastTruck is 7, beyond the 5 truck models")) << log.count("");
    EXPECT_EQ(dc.userCash, 900);
    EXPECT_EQ(dc.trucksData.size(), 5u);
}

TEST_F(HostileValues, CashChangesStopAtTheEndsOfTheField) {
    DataContainer c;
    c.userCash = 900;
    // 900 plus the largest int would overflow; the sum has to stop at the end of the range. The
    // second half does the same downwards from -900.
    c.GetCash(std::numeric_limits<int>::max());
    EXPECT_EQ(c.userCash, std::numeric_limits<int>::max());
    c.userCash = -900;
    c.GetCash(std::numeric_limits<int>::min());
    EXPECT_EQ(c.userCash, std::numeric_limits<int>::min());
}

// A value the loader would refuse is not written, whatever put it in memory.
TEST_F(HostileValues, ASaveWithABrokenValueInMemoryKeepsThePreviousFile) {
    DataContainer& dc = kit->record();
    dc.userCash = 1234;
    ASSERT_TRUE(dc.Save());
    dc.userCash = 4321;
    dc.trucksData[0].upgData.engine = -3;
    hw::LogCapture log;
    EXPECT_FALSE(dc.Save());
    EXPECT_TRUE(log.contains("trucksData[0].upgData.engine is -3"));
    EXPECT_EQ(readSave().userCash, 1234);
}

}  // namespace
