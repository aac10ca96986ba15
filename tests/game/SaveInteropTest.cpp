/*
 * Exchanges save files with a separate checker program in both directions, so that an error made
 * alike in the game's writer and reader cannot cancel itself out. One test writes the known save
 * and lets the checker judge it by exit code; the other has the checker write a file, which the
 * game reads and compares value by value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/StoredRecords.h"
#include "tests/interop/KnownSave.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"

// The save file against an independent reader and writer: Mono's BinaryFormatter,
// driven by tests/interop/SaveCheck.cs, which holds the same known values.
namespace haulway {
namespace {

using GameData = DataContainer::GameDataObject;

class SaveInteropTest : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so a machine without these tools reports
    // skipped tests, not failures.
    void SetUp() override {
        const std::string mono = testing::MonoProgram(), checker = testing::SaveCheckProgram();
        if (!mono.empty() && !checker.empty() && std::filesystem::exists(mono) &&
            std::filesystem::exists(checker))
            return;
        GTEST_SKIP() << "mono or the SaveCheck checker is not available";
    }

    // Runs the checker; its exit code.
    int check(const std::string& mode, const std::string& file) {
        std::string command = "'" + testing::MonoProgram() + "' '" + testing::SaveCheckProgram() +
                              "' " + mode + " '" + file + "'";
        int status = std::system(command.c_str());
        // A checker that did not exit normally, such as one ended by a signal, gives -1 and so
        // never passes for 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing::TempFolder folder;
};

TEST_F(SaveInteropTest, MonoReadsEveryValueOfTheGamesFile) {
    const std::string path = (folder / "GameData.dat").string();
    DataSerializer::WriteToBinaryFile(path, testing::KnownSave(), false);
    EXPECT_EQ(check("read", path), 0);
}

TEST_F(SaveInteropTest, GameReadsEveryValueOfMonosFile) {
    const std::string path = (folder / "FromMono.dat").string();
    ASSERT_EQ(check("write", path), 0);
    testing::ExpectSameSave(testing::KnownSave(),
                            DataSerializer::ReadFromBinaryFile<GameData>(path));
}

}  // namespace
}  // namespace haulway
