/*
 * Builds the settings and tutorial screens of a first drive and links them through their buttons.
 * OK on the settings leads to the tutorial, and START there calls the game master's PauseManager
 * to set the drive going. The game master is given both screens at the end, as nothing here opens
 * the first one.
 */
#include "game/screens/FirstDriveScreens.h"

#include <string>

#include "engine/ui/UiBuilder.h"
#include "game/drive/GameMaster.h"
#include "game/screens/SettingsScreen.h"
#include "game/widgets/ScreenKit.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using screens::Accent;
using screens::Button;

}  // namespace

void BuildFirstDriveScreens(hw::GameObject& hud, GameMaster& gm, TiltSettings& tilt,
                            const screens::ScreenLook& look) {
    hw::Handle<GameMaster> master(&gm);
    hw::GameObject& settings = BuildSettingsScreen(hud, "SettingsScreen", tilt, look);

    hw::GameObject& tutorial = screens::Screen(hud, "TutorialScreen", "HOW TO DRIVE", look);
    UiBuilder::CreateLabel(tutorial, "Jobs", {0.5f, 0.5f}, {0.f, 250.f}, {1500.f, 80.f},
                           "DRIVE INTO A JOB POINT TO TAKE CARGO. WATCH YOUR FUEL!", 46.f);
    UiBuilder::CreateLabel(tutorial, "Keys", {0.5f, 0.5f}, {0.f, 155.f}, {1500.f, 60.f},
                           "KEYS: ARROWS OR WASD DRIVE, SPACE BRAKES", 42.f);
    UiBuilder::CreateLabel(tutorial, "MoreKeys", {0.5f, 0.5f}, {0.f, 85.f}, {1500.f, 60.f},
                           "ESC PAUSES, M MAP, L LIGHTS, H HORN", 42.f);
    // This label and the next are anchored to the left and right edges at mid-height, so that each
    // stands above the controls it speaks of, steering at the left and pedals at the right.
    UiBuilder::CreateLabel(tutorial, "Steer", {0.f, 0.5f}, {60.f, -80.f}, {640.f, 160.f},
                           "STEER WITH THE WHEEL OR ARROWS HERE", 44.f);
    UiBuilder::CreateLabel(tutorial, "Pedals", {1.f, 0.5f}, {-60.f, -80.f}, {560.f, 160.f},
                           "GAS AND BRAKE HERE", 44.f);

    // One screen at a time: the settings' OK opens the tutorial, whose START drives off.
    hw::Handle<hw::GameObject> settingsH(&settings), tutorialH(&tutorial);
    // PauseManager is also what the pause button calls to stop and resume, so it must run once on
    // the way out. OK leaves it to START, and calls it only when the tutorial no longer exists and
    // START could not be pressed.
    Button(
        settings, "Ok", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "OK",
        [master, settingsH, tutorialH] {
            if (settingsH) settingsH->setActive(false);
            if (tutorialH)
                tutorialH->setActive(true);
            else if (master)
                master->PauseManager();
        },
        Accent);
    Button(
        tutorial, "Start", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "START",
        [master, tutorialH] {
            // The handles are tested at the click, because the screen or the game master may be
            // gone by then.
            if (tutorialH) tutorialH->setActive(false);
            if (master) master->PauseManager();
        },
        Accent);
    gm.tutorial = &tutorial;
    gm.settingScreen = &settings;
}

}  // namespace haulway
