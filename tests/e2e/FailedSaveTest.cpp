// A save that cannot be written is told where the player is, and the old save stays
// whole: each way a drive is saved (SAVE GAME, MAIN MENU, closing the game, going to
// the background, the console) against each way a write fails (a folder that is not
// writable, a full disk, a file where the data folder should be).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/GameSession.h"

using haulway::testing::GameSession;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

enum class Failure { FolderNotWritable, DiskFull, FileForFolder };
enum class Way { SaveGame, MainMenu, Close, Background, Console };

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Text(GameSession& game, const std::string& path) {
    const json reply = game.send("get " + path + " Text.text");
    return reply.contains("value") ? reply["value"].get<std::string>() : reply.dump();
}

bool Shown(GameSession& game, const std::string& path) {
    const json tree = game.send("tree");
    for (const auto& o : tree["objects"])
        if (o["path"] == path) return o["activeInHierarchy"] == true;
    return false;
}

double TimeScale(GameSession& game) {
    return game.send("dump")["timeScale"].get<double>();
}

// A device that saved a drive: its data folder below `work`, holding the old file the
// failures must leave whole.
fs::path SavedDrive(const TempFolder& work) {
    const fs::path data = work / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"FirstRun": 0})";
    auto first = RunGame("scene Game\nframes 30\ncall - GameMaster.SaveDrive\n",
                         "--data-dir " + data.string(), work);
    EXPECT_EQ(first.exitCode, 0) << first.stderrText;
    return data;
}

struct Case {
    Failure failure;
    Way way;
    const char* reason;  // what the player reads under "GAME NOT SAVED"
};

std::string Name(const Case& c) {
    const char* failures[] = {"folder not writable", "disk full", "file for the folder"};
    const char* ways[] = {"SAVE GAME", "MAIN MENU", "close", "background", "console"};
    return std::string(failures[static_cast<int>(c.failure)]) + ", " +
           ways[static_cast<int>(c.way)];
}

TEST(FailedSave, EveryWayADriveIsSavedTellsTheFailureAndKeepsTheOldFile) {
    const char* NotWritable = "THE DATA FOLDER IS NOT WRITABLE";
    const char* NoSpace = "NO SPACE LEFT ON THE DEVICE";
    const char* NoFolder = "A FILE STANDS WHERE THE DATA FOLDER SHOULD BE";
    std::vector<Case> cases;
    for (Way way : {Way::SaveGame, Way::MainMenu, Way::Close, Way::Background, Way::Console}) {
        cases.push_back({Failure::FolderNotWritable, way, NotWritable});
        cases.push_back({Failure::DiskFull, way, NoSpace});
        cases.push_back({Failure::FileForFolder, way, NoFolder});
    }
    // Permissions hold no one back who runs as root: the game then runs as nobody.
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c));
        TempFolder work;
        const fs::path data = SavedDrive(work);
        const std::string args = "--data-dir " + data.string();
        const std::string old = Bytes(data / "GameData.dat");
        ASSERT_GT(old.size(), 1024u);

        std::string prefix;
        // A limit of one block (512 bytes or a KiB, as the shell counts) on every file the game
        // writes: the save file no longer fits.
        if (c.failure == Failure::DiskFull) prefix = "ulimit -f 1; exec ";
        if (root) {
            fs::permissions(data, fs::perms::all);
            for (const auto& entry : fs::directory_iterator(data))
                ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
            prefix += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
        GameSession game(args, work, "stderr.txt", prefix);
        ASSERT_EQ(game.send("scene Game")["scene"], "Game");
        game.send("frames 30");
        game.send("input steer 0 throttle 1 brake 0");
        game.send("frames 60");
        game.send("input release");
        fs::path kept = data;
        switch (c.failure) {
            case Failure::FolderNotWritable:
                fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
                break;
            case Failure::DiskFull:
                break;
            case Failure::FileForFolder:
                kept = work / "moved";
                fs::rename(data, kept);
                std::ofstream(data) << "not a folder";
                break;
        }

        const std::string notice = "HUD/Notices/Notice";
        auto toldOnTheNotice = [&] {
            EXPECT_TRUE(Shown(game, notice));
            EXPECT_EQ(Text(game, notice + "/Message"), "GAME NOT SAVED");
            EXPECT_EQ(Text(game, notice + "/Detail"), c.reason);
        };
        auto asked = [&](const std::string& question) {
            EXPECT_TRUE(Shown(game, "HUD/ConfirmDialog"));
            EXPECT_EQ(Text(game, "HUD/ConfirmDialog/Box/Question"), "GAME NOT SAVED");
            const std::string detail = Text(game, "HUD/ConfirmDialog/Box/Detail");
            EXPECT_EQ(detail.rfind(std::string(c.reason) + ". " + question, 0), 0u) << detail;
        };
        switch (c.way) {
            case Way::SaveGame:
                game.send("click HUD/PauseButton");
                EXPECT_EQ(game.send("click HUD/PauseScreen/Save")["clicked"], true);
                game.send("frames 1");
                toldOnTheNotice();
                EXPECT_EQ(game.send("get - GameMaster.notSaved")["value"], c.reason);
                break;
            case Way::MainMenu:
                game.send("click HUD/PauseButton");
                game.send("click HUD/PauseScreen/Menu");
                game.send("frames 2");
                EXPECT_EQ(game.send("dump")["scene"], "Game") << "the drive is not left";
                asked("LEAVE FOR THE MENU WITHOUT SAVING?");
                game.send("click HUD/ConfirmDialog/Box/No");
                game.send("frames 2");
                EXPECT_EQ(game.send("dump")["scene"], "Game");
                EXPECT_TRUE(Shown(game, "HUD/PauseScreen"));
                // Asked again, the player leaves.
                game.send("click HUD/PauseScreen/Menu");
                game.send("click HUD/ConfirmDialog/Box/Yes");
                game.send("frames 2");
                EXPECT_EQ(game.send("dump")["scene"], "Menu");
                break;
            case Way::Close: {
                EXPECT_EQ(game.send("app close")["closing"], false);
                game.send("frames 1");
                asked("QUIT WITHOUT SAVING?");
                EXPECT_EQ(TimeScale(game), 0.0) << "the drive stands while the player reads";
                game.send("click HUD/ConfirmDialog/Box/No");
                game.send("frames 1");
                EXPECT_EQ(TimeScale(game), 1.0) << "and goes on after NO";
                EXPECT_EQ(game.send("app close")["closing"], false) << "asked again";
                game.send("click HUD/ConfirmDialog/Box/Yes");
                game.send("frames 2");
                EXPECT_EQ(game.send("dump"), nullptr) << "the game has ended";
                break;
            }
            case Way::Background:
                EXPECT_EQ(game.send("app background")["app"], "background");
                EXPECT_EQ(game.send("app foreground")["app"], "foreground");
                game.send("frames 1");
                toldOnTheNotice();
                break;
            case Way::Console: {
                const json drive = game.send("call - GameMaster.SaveDrive");
                EXPECT_EQ(drive["error"].get<std::string>().rfind(
                              "call: GAME NOT SAVED: " + std::string(c.reason), 0),
                          0u)
                    << drive.dump();
                const json record = game.send("call - DataContainer.saveContainer");
                EXPECT_NE(record["error"].get<std::string>().find("GAME NOT SAVED: " +
                                                                  std::string(c.reason)),
                          std::string::npos)
                    << record.dump();
                const json menu = game.send("call - GameMaster.MenuClick");
                EXPECT_NE(menu["error"].get<std::string>().find("GAME NOT SAVED"),
                          std::string::npos);
                game.send("frames 2");
                EXPECT_EQ(game.send("dump")["scene"], "Game");
                break;
            }
        }
        game.send("quit");
        game.finish();
        EXPECT_EQ(Bytes(kept / "GameData.dat"), old) << "the old save is whole";
        for (const auto& entry : fs::directory_iterator(kept))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
        if (c.failure == Failure::FileForFolder) {
            EXPECT_EQ(Bytes(data), "not a folder");
        }
        fs::permissions(kept, fs::perms::owner_all);
    }
}

// A new game in a city is written at once, before the drive loads the file again: when
// that fails the menu stays as the file has it and says why, instead of continuing the
// old drive as if it were the new game.
TEST(FailedSave, ANewGameThatCannotBeSavedDoesNotStart) {
    TempFolder work;
    const fs::path data = SavedDrive(work);
    const std::string args = "--data-dir " + data.string();
    const std::string old = Bytes(data / "GameData.dat");
    GameSession game(args, work, "stderr.txt", "ulimit -f 1; exec ");
    game.send("frames 2");
    EXPECT_EQ(game.send("click Menu/Cities/GENEVA")["clicked"], true);
    game.send("frames 2");
    EXPECT_EQ(game.send("dump")["scene"], "Menu");
    EXPECT_EQ(Text(game, "Menu/Notices/Notice/Message"), "GAME NOT SAVED");
    EXPECT_EQ(Text(game, "Menu/Notices/Notice/Detail"), "NO SPACE LEFT ON THE DEVICE");
    EXPECT_EQ(game.send("get - DataContainer.loadGame")["value"], true) << "CONTINUE stays";
    EXPECT_EQ(game.send("get - DataContainer.location")["value"], 0);
    game.send("quit");
    game.finish();
    EXPECT_EQ(Bytes(data / "GameData.dat"), old);
}

// A restart writes its new career at once, before the next drive reads the file: when that
// fails the drive stays as it was and says why, instead of bringing the old career back as
// the new one.
TEST(FailedSave, ARestartThatCannotBeSavedKeepsTheDrive) {
    TempFolder work;
    const fs::path data = SavedDrive(work);
    const std::string args = "--data-dir " + data.string();
    const std::string old = Bytes(data / "GameData.dat");
    GameSession game(args, work, "stderr.txt", "ulimit -f 1; exec ");
    ASSERT_EQ(game.send("scene Game")["scene"], "Game");
    game.send("frames 30");
    game.send("set - DataContainer.userCash 4321");
    game.send("click HUD/PauseButton");
    const json before = game.send("dump")["truck"]["position"];
    EXPECT_EQ(game.send("click HUD/PauseScreen/Restart")["clicked"], true);
    EXPECT_EQ(game.send("click HUD/ConfirmDialog/Box/Yes")["clicked"], true);
    game.send("frames 5");
    const json after = game.send("dump");
    EXPECT_EQ(after["scene"], "Game");
    EXPECT_EQ(after["truck"]["position"], before) << "the drive was not started anew";
    EXPECT_EQ(after["data"]["userCash"], 4321) << "the career in memory is the drive's";
    EXPECT_EQ(Text(game, "HUD/Notices/Notice/Message"), "GAME NOT SAVED");
    EXPECT_EQ(Text(game, "HUD/Notices/Notice/Detail"), "NO SPACE LEFT ON THE DEVICE");
    EXPECT_FALSE(Shown(game, "HUD/LoadingScreen"));
    game.send("quit");
    game.finish();
    EXPECT_EQ(Bytes(data / "GameData.dat"), old);
}

}  // namespace
