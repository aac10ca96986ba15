// The settings of the first drive's screen (the input mode, tilt steering's
// sensitivity and dead zone) stay within reach: the menu's SETTINGS and the pause
// screen's open them with the values in force, and a change is stored and reaches
// the player's driver at once.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

TEST(SettingsConsole, TheMenuAndThePauseScreenOpenTheSettingsWithTheirValues) {
    TempFolder work;
    auto run = RunGame(
        "frames 5\n"
        "click Menu/Settings\nframes 1\n"
        "dump\n"
        "get Menu/SettingsPanel/SensitivityValue Text.text\n"
        "click Menu/SettingsPanel/SensitivityUp\n"
        "click \"Menu/SettingsPanel/Mode TILT\"\nframes 1\n"
        "get Menu/SettingsPanel/SensitivityValue Text.text\n"
        "get - DataContainer.controlType\n"
        "click Menu/SettingsPanel/Back\nframes 1\n"
        "dump\n"
        // A first drive: its own screen shows what the menu set.
        "click Menu/Cities/LYON\nframes 30\n"
        "get HUD/SettingsScreen/SensitivityValue Text.text\n"
        "click HUD/SettingsScreen/Ok\nclick HUD/TutorialScreen/Start\n"
        "get PlayerDriver PlayerDriver.tiltSensitivity\n"
        "get PlayerDriver PlayerDriver.useTilt\n"
        // Later, from the pause screen.
        "click HUD/PauseButton\nclick HUD/PauseScreen/Settings\nframes 1\n"
        "dump\n"
        "get HUD/SettingsPanel/SensitivityValue Text.text\n"
        "get HUD/SettingsPanel/DeadZoneValue Text.text\n"
        "click HUD/SettingsPanel/SensitivityDown\nclick HUD/SettingsPanel/SensitivityDown\n"
        "click HUD/SettingsPanel/DeadZoneUp\n"
        "click \"HUD/SettingsPanel/Mode ARROWS\"\nframes 1\n"
        "get HUD/SettingsPanel/SensitivityValue Text.text\n"
        "get HUD/SettingsPanel/DeadZoneValue Text.text\n"
        "get PlayerDriver PlayerDriver.tiltSensitivity\n"
        "get PlayerDriver PlayerDriver.tiltDeadZone\n"
        "get PlayerDriver PlayerDriver.useTilt\n"
        "key down Escape\nframes 1\nkey up Escape\nframes 1\n"
        "dump\n"
        "quit\n",
        "--data-dir " + (work / "data").string(), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (const json& click : run.with("click"))
        EXPECT_EQ(click["clicked"], true) << click;
    const auto values = run.with("value");
    ASSERT_EQ(values.size(), 13u);
    const auto dumps = run.with("screens");
    ASSERT_EQ(dumps.size(), 4u);

    // The menu's panel: the stored values, changed in the stored settings.
    EXPECT_EQ(dumps[0]["screens"], json::array({"Menu", "SettingsPanel"}));
    EXPECT_EQ(values[0]["value"], "2.5");
    EXPECT_EQ(values[1]["value"], "3.0");
    EXPECT_EQ(values[2]["value"], 2) << "TILT chosen";
    EXPECT_EQ(dumps[1]["screens"], json::array({"Menu"})) << "BACK closes it";
    EXPECT_EQ(values[3]["value"], "3.0");
    EXPECT_EQ(values[4]["value"], 3.0);
    EXPECT_EQ(values[5]["value"], true);

    // The pause screen's panel in its place, with the values in force; its changes
    // reach the driver at once.
    EXPECT_EQ(dumps[2]["screens"], json::array({"SettingsPanel"}));
    EXPECT_EQ(dumps[2]["state"]["timeScale"], 0.0);
    EXPECT_EQ(values[6]["value"], "3.0");
    EXPECT_EQ(values[7]["value"], "0.05");
    EXPECT_EQ(values[8]["value"], "2.0");
    EXPECT_EQ(values[9]["value"], "0.10");
    EXPECT_EQ(values[10]["value"], 2.0);
    EXPECT_NEAR(values[11]["value"].get<double>(), 0.1, 1e-6);
    EXPECT_EQ(values[12]["value"], false) << "ARROWS chosen";
    // Esc goes back to the pause screen.
    EXPECT_EQ(dumps[3]["screens"], json::array({"PauseScreen"}));

    std::ifstream file(work / "data" / "settings.json");
    const json stored = json::parse(file);
    EXPECT_EQ(stored["TiltSensitivity"], 20);
    EXPECT_EQ(stored["TiltDeadZone"], 10);
}

}  // namespace
