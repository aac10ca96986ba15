#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/StoredSettings.h"

using namespace hw;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class CoreSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs going on at the same time apart, and the test name keeps
        // tests within one run apart.
        folder_ = fs::temp_directory_path() /
                  ("haulway-settings-" + std::to_string(::getpid()) + "-" + info->name());
        // An earlier run that died before TearDown may have left a folder of the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "settings.json"; }
    // Directory order is unspecified, so the callers compare against lists of one name.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // The stream is a temporary: it truncates the old content and is flushed and closed at the end
    // of the statement, so the file is complete when this returns.
    void writeFile(const std::string& text) const { std::ofstream(file()) << text; }

    fs::path folder_;
};

}  // namespace

TEST_F(CoreSettings, HasGetSetRemoveAndPersist) {
    {
        StoredSettings s(file());
        EXPECT_FALSE(s.has("FirstRun"));
        EXPECT_EQ(s.get("FirstRun"), 0);
        EXPECT_EQ(s.get("FirstRun", -1), -1);
        s.set("FirstRun", 1);
        // A stored 0 must stay distinct from a missing key: get("isads", 5) below has to give 0,
        // not the fallback.
        s.set("isads", 0);
        s.set("Big", 2147483647);
        // The lowest int, written as a subtraction because 2147483648 doesn't fit an int before
        // the minus is applied.
        s.set("Low", -2147483647 - 1);
        EXPECT_TRUE(s.has("isads"));
        EXPECT_EQ(s.get("isads", 5), 0);
        s.remove("Big");
        // Removing a key that isn't there does nothing.
        s.remove("NeverThere");
        EXPECT_FALSE(s.has("Big"));
    }
    StoredSettings again(file());
    EXPECT_EQ(again.get("FirstRun"), 1);
    EXPECT_TRUE(again.has("isads"));
    EXPECT_FALSE(again.has("Big"));
    EXPECT_EQ(again.get("Low"), -2147483647 - 1);
    // Written atomically: only the settings file is left in the folder.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.json"});

    again.clear();
    EXPECT_TRUE(StoredSettings(file()).values().empty());
}

TEST_F(CoreSettings, DamagedFilesAreLoggedAndReadAsEmpty) {
    const std::vector<std::string> damaged = {
        "", "{", "not json", "[1, 2]", "42", "{\"a\": 1,", std::string("\0\xff\xfe", 3),
    };
    for (const std::string& text : damaged) {
        fs::remove(folder_ / "settings.json.bad");
        writeFile(text);
        LogCapture log;
        StoredSettings s(file());
        EXPECT_TRUE(s.values().empty()) << text;
        EXPECT_TRUE(log.contains(file().string())) << "no log line for '" << text << "'";
        // Kept aside as it was, for the menu to say so.
        EXPECT_EQ(s.keptDamaged, "settings.json.bad") << text;
        std::ifstream kept(folder_ / "settings.json.bad", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
        // The next change writes a good file again.
        s.set("FirstRun", 1);
        StoredSettings again(file());
        EXPECT_EQ(again.get("FirstRun"), 1);
        EXPECT_TRUE(again.keptDamaged.empty());
    }

    // Values that are not integers are dropped one by one; the rest is kept, and the
    // file as it was too, since the next write would lose what was dropped.
    writeFile(R"({"ok": 3, "text": "x", "float": 1.5, "huge": 99999999999, "neg": -4})");
    LogCapture log;
    StoredSettings s(file());
    EXPECT_EQ(s.values(), (std::map<std::string, int>{{"ok", 3}, {"neg", -4}}));
    EXPECT_EQ(log.count("not an integer"), 3);
    EXPECT_EQ(s.keptDamaged, "settings.json.bad.1");
}

TEST_F(CoreSettings, UnwritableFolderIsLoggedNotFatal) {
    // A regular file used as a folder makes the write fail even for root, whom a read-only folder
    // would not stop.
    fs::path blocked = folder_ / "blocker";
    std::ofstream(blocked) << "a file where a folder should be";
    LogCapture log;
    StoredSettings s(blocked / "settings.json");
    EXPECT_NO_THROW(s.set("FirstRun", 1));
    EXPECT_EQ(s.get("FirstRun"), 1);  // kept in memory
    EXPECT_TRUE(log.contains("not written"));
}

TEST_F(CoreSettings, DataFolderDefaultsAndText) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. After that `oldXdg`
    // serves just to tell whether the variable was set, so that it can be restored or unset for
    // the rest of the process.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    EXPECT_EQ(DataFolder::Default("haulway"), folder_ / "haulway");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    // The trailing slash must not show in text(). Neither level exists yet, so ensureExists() has
    // to create both.
    DataFolder d(folder_ / "deep" / "er/");
    EXPECT_EQ(d.text(), (folder_ / "deep" / "er").string());
    EXPECT_TRUE(d.ensureExists());
    EXPECT_TRUE(fs::is_directory(folder_ / "deep" / "er"));

    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(folder_ / "none", bytes));
    // The explicit length keeps the NUL in the middle; both helpers must treat content as bytes,
    // not as a C string.
    ASSERT_TRUE(WriteFileAtomically(folder_ / "f.bin", std::string("a\0b", 3)));
    ASSERT_TRUE(ReadWholeFile(folder_ / "f.bin", bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    std::string error;
    // Unlike ensureExists(), the write doesn't create missing parent folders.
    EXPECT_FALSE(WriteFileAtomically(folder_ / "no" / "such" / "f", "x", &error));
    EXPECT_FALSE(error.empty());
}

// What cut-short writes left beside a file goes while this game holds the folder,
// whatever process their name says made them; folders of such a name too. While another
// game holds it, nothing is touched: a write of that game may be under way.
TEST_F(CoreSettings, StaleTemporariesGoOnlyWhileTheFolderIsHeld) {
    const std::string own = ".tmp" + std::to_string(::getpid()) + "_ab";
    const std::vector<std::string> stale = {"GameData.dat.tmp", "GameData.dat.tmp1_abc",
                                            "GameData.dat" + own, "GameData.dat.tmp99999999_3f"};
    const std::vector<std::string> kept = {"GameData.dat.tmp.notes", "GameData.dat.tmpx_1",
                                           "GameData.dat", "settings.json.tmp1_ab"};
    auto lay = [&] {
        for (const auto& name : stale)
            std::ofstream(folder_ / name) << "partial";
        fs::create_directories(folder_ / "GameData.dat.tmp77777_ab" / "inside");
        for (const auto& name : kept)
            std::ofstream(folder_ / name) << "keep";
    };
    lay();
    DataFolder first(folder_);
    ASSERT_TRUE(first.hold());
    DataFolder second(folder_);
    LogCapture log;
    EXPECT_FALSE(second.hold()) << "another game holds it";
    EXPECT_TRUE(log.contains("Another game uses the data folder"));
    EXPECT_EQ(second.removeStaleTemporaries("GameData.dat"), 0);
    EXPECT_TRUE(fs::exists(folder_ / "GameData.dat.tmp1_abc"));

    EXPECT_EQ(first.removeStaleTemporaries("GameData.dat"), 5);
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    EXPECT_FALSE(fs::exists(folder_ / "GameData.dat.tmp77777_ab"));
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

// Only regular files are read, never blocking: a FIFO with no writer, a folder, a device.
TEST_F(CoreSettings, OnlyRegularFilesOfBoundedSizeAreRead) {
    // Opening a FIFO for reading normally waits for a writer, and none comes here. Mode 0600 lets
    // the owner read it, so permissions are not the reason for the refusal.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    ::alarm(30);  // a read that blocks ends the test here
    LogCapture log;
    StoredSettings s(file());
    ::alarm(0);
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(log.contains("is not a regular file"));

    std::string bytes, error;
    EXPECT_FALSE(ReadWholeFile(folder_, bytes, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // This device has no end, so reading until end of file would not finish.
    EXPECT_FALSE(ReadWholeFile("/dev/zero", bytes, &error));
    std::ofstream(folder_ / "big") << std::string(2000, 'x');
    EXPECT_FALSE(ReadWholeFile(folder_ / "big", bytes, &error, 1000));
    EXPECT_NE(error.find("more than 1000"), std::string::npos) << error;
    // The limit is inclusive: 2000 bytes pass at 2000, while the same file fails at 1000.
    EXPECT_TRUE(ReadWholeFile(folder_ / "big", bytes, &error, 2000));
    EXPECT_EQ(bytes.size(), 2000u);
}

// A failed write leaves neither a temporary file nor a change.
TEST_F(CoreSettings, AFailedAtomicWriteLeavesNoTemporaryFile) {
    // A file can't be renamed over a folder, so the failure comes at the replacing step, when a
    // temporary file could already be lying there.
    fs::create_directories(folder_ / "target" / "inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder_ / "target", "new", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"target"});
}
