/*
 * Checks how the career record is created, loaded, saved, reset and rescued from damaged files. A
 * Device stands for one program run on a data folder and saves as it ends, so inner blocks mark
 * the end of one run before the next begins. Between runs the tests read or alter the save file
 * directly, then compare the record in memory, the files in the folder and the captured log. The
 * last tests use small stand-alone classes to check the order in which a data master calls its
 * containers and the life of a singleton.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/SceneCatalog.h"
#include "game/base/Singleton.h"
#include "game/jobs/MissionMaster.h"
#include "game/menu/SaveNotice.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/save/DataMaster.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/StoredRecords.h"
#include "tests/support/GameKit.h"
#include "tests/support/TempFolder.h"

using namespace haulway;
namespace fs = std::filesystem;

namespace {

// A fresh program start on a device whose data folder is `folder`.
using Device = haulway::testing::GameKit;

class DataContainerTest : public ::testing::Test {
  protected:
    // The test framework builds a new fixture for each test, so no save is carried over from one
    // test to another.
    haulway::testing::TempFolder folder;
    fs::path save() const { return folder / DataContainer::FileName; }
};

TEST_F(DataContainerTest, FirstStartCreatesTheFileWithTheBuiltTableThenLoadsIt) {
    Device device(folder.path());
    // The capture begins before the scene is loaded, because loading the scene is what creates the
    // file and writes the report.
    hw::LogCapture log;
    device.engine().loadSceneNow("Game");
    ASSERT_EQ(DataContainer::Of(device.engine()), &device.record());
    ASSERT_EQ(ContentContainer::Of(device.engine()), &device.content());
    EXPECT_EQ(log.count("[Create report]"), 1);
    EXPECT_EQ(log.count("[Load report]"), 0);
    EXPECT_TRUE(
        log.contains("<color=red>[Create report] created <b>levels</b> resources</color>\npath: " +
                     folder.path().string() + "/GameData.dat"));
    EXPECT_TRUE(fs::exists(save()));

    // Reading the file directly shows what reached the disk, apart from the record in memory.
    auto read = DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(save().string());
    const auto& built = DataContainer::Built().trucksData;
    ASSERT_EQ(read.trucksData.size(), built.size());
    ASSERT_GE(read.trucksData.size(), 5u);
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(read.trucksData[i].name, built[i].name);
        // A new career owns the first truck alone, and each upgrade starts at level 1.
        EXPECT_EQ(read.trucksData[i].isUnlocked, i == 0);
        EXPECT_EQ(read.trucksData[i].upgData.engine, 1);
    }
    EXPECT_EQ(read.userCash, 900);

    // The next scene: the old one saves once, the new one loads the same values.
    device.record().userCash = 1234;
    // Clears the messages of the first load, so the counts below belong to the scene change alone.
    log.clear();
    device.engine().loadScene("Menu");
    // The requested scene change is carried out in this step. The old scene has to save before the
    // new one loads: the 1234 was set in memory only, and the other order would bring back the 900
    // from the file.
    device.engine().step(1.0 / 60);
    EXPECT_EQ(log.count("[Save report]"), 1);
    EXPECT_EQ(log.count("[Load report]"), 1);
    EXPECT_EQ(log.count("[Create report]"), 0);
    EXPECT_EQ(DataContainer::Of(device.engine())->userCash, 1234);
}

// The saved table and jobs replace those in memory; trucks the content has after the
// saved table's last are added for sale.
TEST_F(DataContainerTest, LoadingTakesTheSavedTableAndJobsAndAddsNewContentTrucks) {
    {
        Device device(folder.path());
        device.engine().loadSceneNow("Game");
        // With FirstRun stored, the next program doesn't reset the record at scene start, which
        // would hide what was loaded.
        device.settings().set("FirstRun", 0);
    }  // application exit saves
    // A save of an earlier version of the game, whose content had two trucks.
    auto older = DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(save().string());
    // Keeps the first two trucks, renames the second and changes a job's reward. The new name and
    // the 777 differ from the built content, so they can come from the file alone.
    older.trucksData.resize(2);
    older.trucksData[1].name = "SAVED";
    older.missions[2].reward = 777;
    DataSerializer::WriteToBinaryFile(save().string(), older);
    Device device(folder.path());  // fresh program: built table again in memory
    // Shows that five trucks were in memory before the load, so the result can't be the two saved
    // trucks merely left as they were.
    ASSERT_EQ(device.record().trucksData.size(), 5u);
    device.engine().loadSceneNow("Game");
    const auto& built = DataContainer::Built().trucksData;
    const auto& loaded = DataContainer::Of(device.engine())->trucksData;
    ASSERT_EQ(loaded.size(), built.size());
    EXPECT_EQ(loaded[0].name, built[0].name);
    EXPECT_EQ(loaded[1].name, "SAVED");
    // The saved table covers indexes 0 and 1. From index 2 on the trucks come from the content and
    // are locked, so an update gives nothing away.
    for (size_t i = 2; i < built.size(); ++i) {
        EXPECT_EQ(loaded[i].name, built[i].name);
        EXPECT_FALSE(loaded[i].isUnlocked);
    }
    EXPECT_EQ(DataContainer::Of(device.engine())->missions[2].reward, 777);
}

// Two programs in one process: each has its own record, registered in its own engine and
// saved in its own data folder.
TEST_F(DataContainerTest, TwoProgramsInOneProcessKeepTheirOwnRecords) {
    haulway::testing::TempFolder otherFolder;
    Device one(folder.path());
    Device two(otherFolder.path());
    one.engine().loadSceneNow("Game");
    two.engine().loadSceneNow("Game");
    // Checked after both programs have loaded a scene, so the second registration is shown not to
    // replace the first.
    ASSERT_EQ(DataContainer::Of(one.engine()), &one.record());
    ASSERT_EQ(DataContainer::Of(two.engine()), &two.record());
    ASSERT_NE(&one.record(), &two.record());
    one.record().userCash = 111;
    two.record().userCash = 222;
    // Both records are changed before either is saved. Shared state would then put the same cash
    // in both files.
    ASSERT_TRUE(one.record().Save());
    ASSERT_TRUE(two.record().Save());
    using GameData = DataContainer::GameDataObject;
    EXPECT_EQ(DataSerializer::ReadFromBinaryFile<GameData>(save().string()).userCash, 111);
    EXPECT_EQ(DataSerializer::ReadFromBinaryFile<GameData>(
                  (otherFolder / DataContainer::FileName).string())
                  .userCash,
              222);
}

// Gives the fields recognisable values first, so that one cleared by mistake shows. The drive's
// place, its settings, its fuel and health and the jobs must come through a reset unchanged.
TEST_F(DataContainerTest, ResetTouchesOnlyCashTrucksAndLoadGame) {
    DataContainer c;
    c.userCash = 5;
    c.lastTruck = 2;
    c.loadGame = true;
    c.trucksData.resize(3);
    for (auto& t : c.trucksData) {
        t.isUnlocked = true;
        t.upgData = {4, 5, 6};
    }
    c.location = DataContainer::Location::MILAN;
    c.controlType = DataContainer::ControlTypes::GYRO;
    c.lastPos = {1, 2, 3};
    c.tsd.index = 7;
    c.day = false;
    c.dayTimer = 42.f;
    c.fuel = 33.f;
    c.health = 44.f;
    c.currentMission = 2;
    c.missions[1].reward = 99;

    c.resetAllToInitialValues();

    EXPECT_EQ(c.userCash, 900);
    EXPECT_EQ(c.lastTruck, 0);
    EXPECT_FALSE(c.loadGame);
    // A reset keeps the table's length and locks each truck but the first, and the three upgrades
    // go back to level 1.
    for (size_t i = 0; i < c.trucksData.size(); ++i) {
        EXPECT_EQ(c.trucksData[i].isUnlocked, i == 0);
        EXPECT_EQ(c.trucksData[i].upgData.engine, 1);
        EXPECT_EQ(c.trucksData[i].upgData.fuel, 1);
        EXPECT_EQ(c.trucksData[i].upgData.capacity, 1);
    }
    EXPECT_EQ(c.location, DataContainer::Location::MILAN);
    EXPECT_EQ(c.controlType, DataContainer::ControlTypes::GYRO);
    EXPECT_EQ(c.lastPos, hw::Vec3(1, 2, 3));
    EXPECT_EQ(c.tsd.index, 7);
    EXPECT_FALSE(c.day);
    EXPECT_EQ(c.dayTimer, 42.f);
    EXPECT_EQ(c.fuel, 33.f);
    EXPECT_EQ(c.health, 44.f);
    EXPECT_EQ(c.currentMission, 2);
    EXPECT_EQ(c.missions[1].reward, 99);
}

TEST_F(DataContainerTest, ChargesAreNotBounded) {
    DataContainer c;
    c.userCash = 100;
    // The amount is signed and simply added: 100 - 200 = -100, then -100 + 2,000,000 = 1,999,900.
    // A caller that must not overdraw has to check the balance itself.
    c.GetCash(-200);
    EXPECT_EQ(c.userCash, -100);
    c.GetCash(2'000'000);
    EXPECT_EQ(c.userCash, 1'999'900);
}

TEST_F(DataContainerTest, ResetAtSceneStartOnlyWhileFirstRunIsAbsent) {
    Device device(folder.path());
    auto& asset = device.record();
    asset.userCash = 5;
    // The key is stored with the value 0, and that is enough to prevent the reset: its presence
    // counts, not its value.
    device.settings().set("FirstRun", 0);
    EXPECT_EQ(DataContainer::Of(device.engine()), nullptr) << "registered by a data master only";
    // This call registers the record with the engine whether or not it resets it.
    asset.initializeContainer();
    EXPECT_EQ(asset.userCash, 5);
    EXPECT_EQ(DataContainer::Of(device.engine()), &asset);
    device.settings().remove("FirstRun");
    asset.initializeContainer();
    EXPECT_EQ(asset.userCash, 900);
    EXPECT_EQ(DataContainer::Of(device.engine()), &asset);
}

// Writes `bytes` as the save file.
void writeFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller goes on to load it. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs one set of checks over files that can't be read and files that read well but hold values
// the game can't use. Both kinds must be set aside unchanged, and a new save must be written from
// the record in memory.
TEST_F(DataContainerTest, UnusableFilesTakeTheCreatePathAndAreKept) {
    // Each spoiled save starts from a usable one, so the single changed field is the reason for
    // its refusal.
    auto valid = [] { return DataContainer::Built().snapshot(); };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    std::vector<Case> cases = {
        {"empty file", [](const fs::path& p) { writeFile(p, ""); }},
        {"text file", [](const fs::path& p) { writeFile(p, "not a save file at all"); }},
        {"short lastPos",
         [&](const fs::path& p) {
             auto d = valid();
             // A position needs three numbers.
             d.lastPos = {1.f, 2.f};
             DataSerializer::WriteToBinaryFile(p.string(), d);
         }},
        {"short lastRot",
         [&](const fs::path& p) {
             auto d = valid();
             // A rotation is stored as four numbers, so three are refused.
             d.lastRot = {0.f, 0.f, 1.f};
             DataSerializer::WriteToBinaryFile(p.string(), d);
         }},
        {"no trucks",
         [&](const fs::path& p) {
             auto d = valid();
             d.trucksData.clear();
             DataSerializer::WriteToBinaryFile(p.string(), d);
         }},
        {"truck index past the table",
         [&](const fs::path& p) {
             auto d = valid();
             // The table's size is one past its last index, the smallest index that is too large.
             d.lastTruck = static_cast<int>(d.trucksData.size());
             DataSerializer::WriteToBinaryFile(p.string(), d);
         }},
        {"negative upgrade level",
         [&](const fs::path& p) {
             auto d = valid();
             d.trucksData[1].upgData.engine = -1;
             DataSerializer::WriteToBinaryFile(p.string(), d);
         }},
        {"short tile position",
         [&](const fs::path& p) {
             auto d = valid();
             d.tsd.pos = {1.f};
             DataSerializer::WriteToBinaryFile(p.string(), d);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a new save and a kept copy. With the copy still there, this
        // case's damaged file would be kept under another name.
        fs::remove(save());
        fs::remove(folder / "GameData.dat.bad");
        Device device(folder.path());
        c.make(save());
        std::string bad;
        // The bytes are taken before the load, since the load moves the file away and writes a new
        // one in its place.
        ASSERT_TRUE(hw::ReadWholeFile(save(), bad));
        device.record().userCash = 321;  // in memory, kept by the create path

        hw::LogCapture log;
        device.record().loadContainer();
        EXPECT_EQ(log.count("[Create report]"), 1);
        EXPECT_EQ(log.count("[Load report]"), 0);
        EXPECT_EQ(device.record().userCash, 321);
        std::string kept;
        ASSERT_TRUE(hw::ReadWholeFile(folder / "GameData.dat.bad", kept));
        EXPECT_EQ(kept, bad);
        // The new file holds the 321 from memory, which shows that the create path saves the
        // current record and doesn't reset it first.
        auto fresh =
            DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(save().string());
        EXPECT_EQ(fresh.userCash, 321);
    }
}

TEST_F(DataContainerTest, AFailedWriteLogsAnErrorAndLeavesThePreviousFile) {
    Device device(folder.path());
    device.engine().loadSceneNow("Game");
    std::string before;
    ASSERT_TRUE(hw::ReadWholeFile(save(), before));
    // Writing into a folder that is gone fails whatever the user's rights.
    fs::path blocked = folder / "blocked";
    // A folder that isn't empty now holds the save's name, so no file can be written or renamed
    // into its place.
    fs::create_directories(blocked / DataContainer::FileName / "inside");
    Device other(blocked);
    hw::LogCapture log;
    // The failure is reported in the log and not thrown, so the game can go on after it.
    other.record().saveContainer();
    EXPECT_EQ(log.count("[Save report] saved"), 0);
    EXPECT_EQ(log.count("not saved"), 1);
    EXPECT_TRUE(fs::is_directory(blocked / DataContainer::FileName / "inside"));
    std::string after;
    // The save of the first program, in the folder above, must not be touched by the failed write.
    ASSERT_TRUE(hw::ReadWholeFile(save(), after));
    EXPECT_EQ(after, before);
}

// A file of that name that is no regular file is refused at once, never read.
TEST_F(DataContainerTest, AFifoNamedLikeTheSaveIsRefusedWithoutBlocking) {
    Device device(folder.path());
    // Opening a FIFO to read normally waits until someone writes to it, so the load has to check
    // the file's type before it opens it.
    ASSERT_EQ(::mkfifo(save().c_str(), 0600), 0);
    ::alarm(30);  // a load that blocks ends the test here
    hw::LogCapture log;
    device.record().loadContainer();
    ::alarm(0);
    EXPECT_EQ(log.count("[Create report]"), 1);
    EXPECT_TRUE(log.contains("is not a regular file"));
    // The FIFO itself is moved to the damaged name, and a regular file then takes the save's name.
    EXPECT_TRUE(fs::is_fifo(device.record().DamagedSavePath()));
    EXPECT_TRUE(fs::is_regular_file(save()));
}

// The earliest damaged files are kept; once every name is taken, the latest takes the last.
TEST_F(DataContainerTest, SeveralDamagedFilesAreKeptEachUnderItsOwnName) {
    Device device(folder.path());
    DataContainer& dc = device.record();
    // Two files more than there are names, so the last name is overwritten twice. With three
    // names, for example, five files go to copies 0, 1, 2, 2 and 2.
    const int files = DataContainer::DamagedCopies + 2;
    for (int i = 0; i < files; ++i) {
        // The load before this one left a usable save here, and it is overwritten with the next
        // damaged file.
        writeFile(save(), "damaged file " + std::to_string(i));
        dc.loadContainer();
        // `files - 3` is the index of the last copy, where `i` stops rising. The record keeps the
        // file name without its folder.
        EXPECT_EQ(dc.refusedSave, fs::path(dc.DamagedSavePath(std::min(i, files - 3))).filename());
    }
    for (int copy = 0; copy < DataContainer::DamagedCopies; ++copy) {
        std::string kept;
        ASSERT_TRUE(hw::ReadWholeFile(dc.DamagedSavePath(copy), kept)) << copy;
        // The copies before the last hold the file of their own number. The last holds the latest:
        // with three names they are 0, 1 and 4.
        const int expected = copy + 1 < DataContainer::DamagedCopies ? copy : files - 1;
        EXPECT_EQ(kept, "damaged file " + std::to_string(expected));
    }
    // One index past the last name must not exist, so the number of kept files stays bounded.
    EXPECT_FALSE(fs::exists(dc.DamagedSavePath(DataContainer::DamagedCopies)));
}

TEST_F(DataContainerTest, AFailedSaveLeavesNoTemporaryFileAndTheConsoleCallFails) {
    fs::path blocked = folder / "blocked";
    // As above, a folder with contents stands where the save should go, so the write must fail.
    fs::create_directories(blocked / DataContainer::FileName / "inside");
    Device device(blocked);
    // Through the console the failed write becomes an exception, so that the caller learns of it.
    // The direct call only logs it.
    EXPECT_THROW(DataContainer::Exposed().call(&device.record(), "saveContainer", {}),
                 hw::ExposureError);
    // After the failure the folder may hold just the blocking folder and the lock file of the
    // running program.
    for (const auto& entry : fs::directory_iterator(blocked))
        if (entry.path().filename() != hw::DataFolder::LockFileName) {
            EXPECT_EQ(entry.path().filename(), DataContainer::FileName) << "left behind";
        }
    // A save that works answers nothing but success.
    fs::create_directories(folder / "good");
    Device good(folder / "good");
    EXPECT_EQ(DataContainer::Exposed().call(&good.record(), "saveContainer", {}), nullptr);
}

// Whatever process their names say made them, the temporary files and folders of both
// saves go at the next start of the only game on the folder.
TEST_F(DataContainerTest, TemporaryFilesOfKilledWritesGoAtTheNextStart) {
    // This name carries the test's own process id. It must go as well, because a process id may be
    // used again by a later program.
    const std::string own = ".tmp" + std::to_string(::getpid()) + "_ab";
    for (const std::string& name : std::vector<std::string>{
             "GameData.dat.tmp", "GameData.dat.tmp1_abc", "settings.json.tmp1_a1",
             "GameData.dat" + own, "GameData.dat.tmp.notes"})
        writeFile(folder / name, "partial");
    // One leftover is a folder with contents, so the clean-up has to remove whole trees and not
    // just single files.
    fs::create_directories(folder / "GameData.dat.tmp77777_ab" / "inside");
    Device device(folder.path());
    device.engine().loadSceneNow("Game");
    for (const char* gone : {"GameData.dat.tmp", "GameData.dat.tmp1_abc", "settings.json.tmp1_a1",
                             "GameData.dat.tmp77777_ab"})
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    EXPECT_FALSE(fs::exists(folder / ("GameData.dat" + own)));
    // Not a writer's name: it stays.
    EXPECT_TRUE(fs::exists(folder / "GameData.dat.tmp.notes"));
}

// A running job that names a city or a mission point this world does not have is
// dropped as the save is read; the career in the file goes on, the file as it was is
// kept, and the menu says so once.
TEST_F(DataContainerTest, ARunningJobThatNoLongerFitsTheWorldIsDroppedAndTold) {
    // `spoil` changes one field of a job that otherwise fits, and `logged` is the part of the
    // message that names that field and its value.
    struct Case {
        const char* what;
        std::function<void(Mission&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"a destination of no city", [](Mission& m) { m._finishCity = 99; },
         "_finishCity 99 is no city of this world (10 cities)"},
        {"a delivery point of none", [](Mission& m) { m._finishPoint = 99; },
         "_finishPoint 99 is no mission point of"},
        {"a start of no city", [](Mission& m) { m._startCity = -1; },
         "_startCity -1 is no city of this world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        haulway::testing::TempFolder here;
        const fs::path file = here / DataContainer::FileName;
        {
            // The first program exists to write a usable save as it ends. With FirstRun stored,
            // the second won't reset the career that is edited in between.
            Device device(here.path());
            device.settings().set("FirstRun", 0);
            device.engine().loadSceneNow("Menu");
        }
        auto saved =
            DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(file.string());
        // Sets up a running job that fits the world, from city 0 to point 0 of city 2.
        // currentMission and the edited entry must both be 1, so that the spoiled job is the one
        // in progress.
        saved.userCash = 4321;
        saved.loadGame = true;
        saved.currentMission = 1;
        saved.missions[1]._startCity = 0;
        saved.missions[1]._finishCity = 2;
        saved.missions[1]._finishPoint = 0;
        saved.missions[1].active = true;
        saved.missions[1].reward = 5000;
        c.spoil(saved.missions[1]);
        DataSerializer::WriteToBinaryFile(file.string(), saved);
        std::ifstream in(file, std::ios::binary);
        // The bytes are kept for the comparison with the .bad file, since the second program may
        // rewrite the save.
        const std::string before(std::istreambuf_iterator<char>(in), {});

        Device device(here.path());
        hw::LogCapture log;
        device.engine().loadSceneNow("Menu");
        device.engine().stepFrames(2);
        DataContainer& dc = device.record();
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_EQ(dc.userCash, 4321) << "the career goes on";
        // The drive can still be continued; the job alone is switched off.
        EXPECT_TRUE(dc.loadGame);
        EXPECT_FALSE(dc.missions[1].active);
        std::ifstream kept(here / "GameData.dat.bad", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), before);
        hw::GameObject* panel = device.engine().find("Menu/SaveNotice");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(device.engine().find("Menu/SaveNotice/Box/Title")->getComponent<hw::Text>()->text,
                  SaveNotice::DroppedJob);
        // The notice must name the kept file, so the player can find it.
        EXPECT_NE(device.engine()
                      .find("Menu/SaveNotice/Box/Detail")
                      ->getComponent<hw::Text>()
                      ->text.find("KEPT AS GameData.dat.bad"),
                  std::string::npos);

        // The drive continues without the job; the next menu says nothing.
        device.engine().loadScene("Game");
        device.engine().stepFrames(5);
        EXPECT_EQ(device.record().userCash, 4321);
        // The handle may be empty, so it is tested before it is used. Without a mission master
        // there is no job in progress either.
        EXPECT_FALSE(MissionMaster::instance && MissionMaster::instance->inMission);
        device.engine().loadScene("Menu");
        device.engine().stepFrames(2);
        EXPECT_FALSE(device.engine().find("Menu/SaveNotice")->activeSelf()) << "told once";
        // The file on disk must show the job as dropped too, or the next start would find it again
        // and repeat the notice.
        const auto after =
            DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(file.string());
        EXPECT_FALSE(after.missions[1].active);
        EXPECT_EQ(after.userCash, 4321);
    }
}

// Counts the container calls of a data master.
class CountingContainer : public BaseDataContainer {
  public:
    int init = 0, update = 0, save = 0, load = 0;
    // May stay null, in which case calls are counted but not listed. Containers that share one
    // list show the order of calls between them.
    std::vector<std::string>* order = nullptr;
    std::string name;
    void initializeContainer() override {
        ++init;
        note("init");
    }
    // Counted but not listed: it comes with each frame and would bury the order of the other
    // calls.
    void updateEditor() override { ++update; }
    void saveContainer() override {
        ++save;
        note("save");
    }
    void loadContainer() override {
        ++load;
        note("load");
    }
    void note(const std::string& what) {
        if (order) order->push_back(name + ":" + what);
    }
};

TEST(DataMasterTest, DrivesItsContainersThroughTheObjectsMoments) {
    hw::Engine engine;
    std::vector<std::string> order;
    CountingContainer a, b;
    a.order = b.order = &order;
    a.name = "a";
    b.name = "b";
    auto& o = engine.createObject("DataMaster");
    o.addComponent<DataMaster>(std::vector<BaseDataContainer*>{&a, &b});
    // Both containers are initialised before either is loaded, so a load can rely on the other
    // container being set up. This happens as the component is added, before any frame runs.
    EXPECT_EQ(order, (std::vector<std::string>{"a:init", "b:init", "a:load", "b:load"}));
    engine.stepFrames(3);
    EXPECT_EQ(a.update, 3);
    EXPECT_EQ(b.update, 3);
    // Switching the object off saves each container once, in the order of the list.
    o.setActive(false);
    EXPECT_EQ(a.save, 1);
    EXPECT_EQ(b.save, 1);
    EXPECT_EQ(order.back(), "b:save");
}

TEST(DataMasterTest, AnEmptyListLogsAnErrorAndTheSceneGoesOn) {
    hw::Engine engine;
    hw::LogCapture log;
    // No containers are passed. The error is logged as the component is added, and the frames
    // after it must still run.
    engine.createObject("DataMaster").addComponent<DataMaster>();
    EXPECT_TRUE(log.contains("Data containers array is null"));
    EXPECT_EQ(log.lines().back().level, hw::LogLevel::Error);
    engine.stepFrames(2);
}

class Manager : public Singleton<Manager> {
  public:
    // The name given here is also the one the last test expects on an object that Instance()
    // creates.
    static const hw::ExposedType& Exposed() {
        static const auto t = hw::Exposure<Manager>("Manager");
        return t;
    }
};

TEST(SingletonTest, ASecondObjectDestroysItselfAtTheEndOfTheFrame) {
    hw::Engine engine;
    auto& first = engine.createObject("First").addComponent<Manager>();
    auto& secondObject = engine.createObject("Second");
    secondObject.addComponent<Manager>();
    // A handle turns empty when its object is destroyed, so it can be tested afterwards where a
    // plain pointer would dangle.
    hw::Handle<hw::GameObject> second(&secondObject);
    EXPECT_EQ(Manager::instance.get(), &first);
    // The second object is still alive right after its component is added. Code in the same frame
    // may therefore meet it, and must go through `instance` to reach the first.
    EXPECT_TRUE(second);
    engine.step(1.0 / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(Manager::instance.get(), &first);
    // Destroying the holder clears `instance` at once, so no pointer to a dead object is left for
    // the next engine.
    engine.destroyImmediate(first.gameObject());
    EXPECT_FALSE(Manager::instance);
}

TEST(SingletonTest, InstanceCreatesAnObjectNamedAfterTheClass) {
    hw::Engine engine;
    // No Manager exists yet, so this call makes one in the engine. The second call must return the
    // same one and not make another.
    Manager& m = Manager::Instance();
    EXPECT_EQ(m.gameObject().name(), "Manager");
    EXPECT_EQ(&Manager::Instance(), &m);
    EXPECT_EQ(engine.findObjectOfType<Manager>(), &m);
}

}  // namespace
