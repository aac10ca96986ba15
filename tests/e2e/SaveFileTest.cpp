/*
 * Starts the game repeatedly on one data folder to check what survives between runs and what is
 * refused. Each test gives RunGame a script of console commands and reads the JSON replies, picked
 * by a key they contain or by position, so reordering a script means adjusting the indices. A
 * second process with the same arguments then shows what really reached the disk, because nothing
 * else links the two runs. The temporary folder therefore has to outlive both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/GameRun.h"

using haulway::testing::GameRun;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// The object of `tree` at `path`, or null.
nlohmann::json Node(const GameRun& run, const std::string& path) {
    // Looks in the last tree printed, so a script that prints several is judged by its final
    // state.
    auto trees = run.with("objects");
    if (trees.empty()) return nullptr;
    for (const auto& o : trees.back()["objects"])
        if (o["path"] == path) return o;
    // Callers index the result directly. Indexing a null json value yields null, which equals
    // neither true nor false, so a missing object fails their check.
    return nullptr;
}

// A city that matches no city of the world (a later version's, say) starts the drive in
// the first city, and the save keeps it and everything else.
TEST(SaveFile, ALocationOfNoCityIsKeptAndTheDriveStartsInTheFirstCity) {
    TempFolder work;
    const std::string args = "--data-dir " + work.path().string();
    // The location is set before the scene loads, because the starting city is chosen on loading.
    // The script has no save command, so the second run also shows that the values are written
    // without one.
    auto first = RunGame(
        "set - DataContainer.location 10\nset - DataContainer.userCash 5555\nscene Game\n"
        "frames 30\nget - TilesMaster.activeCity\nquit\n",
        args, work);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_EQ(first.with("value").back()["value"], "LYON:City");

    auto second =
        RunGame("get - DataContainer.userCash\nget - DataContainer.location\n", args, work);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_NE(second.stderrText.find("[Load report]"), std::string::npos) << second.stderrText;
    // The two gets are the whole script, so replies 0 and 1 answer them in order.
    EXPECT_EQ(second.replies.at(0)["value"], 5555);
    EXPECT_EQ(second.replies.at(1)["value"], 10);
}

TEST(SaveFile, ARefusedFileIsToldOnceOnTheMenu) {
    TempFolder work;
    const std::string args = "--data-dir " + work.path().string();
    // Written before the first start and straight into the data folder, where the game looks for
    // its save.
    std::ofstream(work / "GameData.dat") << "not a save file";
    auto first =
        RunGame("frames 3\ntree\nclick Menu/SaveNotice/Box/Ok\nframes 1\ntree\n", args, work);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    // The first tree, printed before Ok is clicked. Node would read the second one, where the
    // notice is already closed.
    auto shown = first.with("objects").at(0);
    bool told = false;
    for (const auto& o : shown["objects"])
        if (o["path"] == "Menu/SaveNotice/Box/Detail") {
            // The text must be visible as well as present, and must name the file under which the
            // refused save was kept.
            told = o["activeInHierarchy"] == true &&
                   o["text"].get<std::string>().find("GameData.dat.bad") != std::string::npos;
        }
    EXPECT_TRUE(told) << shown.dump();
    EXPECT_EQ(first.with("clicked").at(0)["clicked"], true);
    EXPECT_EQ(Node(first, "Menu/SaveNotice")["activeInHierarchy"], false);
    std::string kept;
    EXPECT_TRUE(fs::exists(work / "GameData.dat.bad"));

    // Once told, the next start (its file is sound again) says nothing.
    auto second = RunGame("frames 3\ntree\n", args, work);
    EXPECT_EQ(Node(second, "Menu/SaveNotice")["activeInHierarchy"], false);
}

// Values that do not fit a field are refused with the field's name; none is stored,
// so none is saved.
TEST(SaveFile, ConsoleValuesThatDoNotFitAreRefusedAndNotSaved) {
    TempFolder work;
    const std::string args = "--data-dir " + work.path().string();
    // Of the six sets on plain fields only the first, 4000, fits. The explicit save at the end
    // then writes the container after the refusals, so a value that had slipped in would reach the
    // second run.
    auto first = RunGame(
        "set - DataContainer.userCash 4000\n"
        "set - DataContainer.userCash 99999999999\n"
        "set - DataContainer.userCash 1e300\n"
        "set - DataContainer.userCash 1.5\n"
        "set - DataContainer.fuel 1e300\n"
        "set - DataContainer.lastTruck 7\n"
        "set - DataContainer.trucksData[1].upgData.engine -1\n"
        "call - DataContainer.GetCash 1e300\n"
        "call - DataContainer.saveContainer\n",
        args, work);
    // Refused commands make the exit code 3, but the script still runs to its end.
    EXPECT_EQ(first.exitCode, 3);
    auto errors = first.with("error");
    ASSERT_EQ(errors.size(), 7u) << first.stderrText;
    // Listed in the order of the refused commands. The size asserted above keeps the index within
    // this array.
    const char* fields[] = {"userCash", "userCash",  "userCash",
                            "fuel",     "lastTruck", "trucksData[1].upgData.engine",
                            "GetCash"};
    for (size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i]["error"].get<std::string>().find(fields[i]), std::string::npos)
            << errors[i].dump();
    // The refused GetCash answers with an error and no result, so the first result belongs to
    // saveContainer.
    EXPECT_EQ(first.with("result").at(0)["result"], nullptr);

    auto second = RunGame(
        "get - DataContainer.userCash\nget - DataContainer.fuel\nget - DataContainer.lastTruck\n",
        args, work);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_EQ(second.replies.at(0)["value"], 4000);
    // A bound instead of an exact amount: it rules out 1e300 without tying the test to the
    // starting fuel.
    EXPECT_LT(second.replies.at(1)["value"].get<double>(), 1e6);
    EXPECT_EQ(second.replies.at(2)["value"], 0);
}

}  // namespace
