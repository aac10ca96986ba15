/*
 * Builds the settings and tutorial screens of the first drive, together with the TiltSettings
 * component that the settings buttons work on. Presses on a tilt row go through a handle to
 * TiltSettings, which holds the driver and the two value labels. The screens form a chain: OK
 * hides the settings and opens the tutorial, and START hides that and calls PauseManager to set
 * the clock going. Both screens are finally stored in the game master.
 */
#include "game/scenes/FirstDriveScreens.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/Scripts/TiltSettings.h"
#include "game/Source/Masters/GameMaster.h"
#include "game/scenes/ModeButtons.h"
#include "game/scenes/ScreenKit.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec2;
using screens::Accent;
using screens::Button;

// One tilt setting's row: its name, then - , the value, + .
hw::Text& TiltRow(hw::GameObject& settings, hw::Handle<TiltSettings> tilt, const std::string& name,
                  const std::string& caption, float y, void (TiltSettings::*down)(),
                  void (TiltSettings::*up)()) {
    // Wraps a TiltSettings method as a click handler, so that one row builder serves both
    // settings; the caller passes the down and up methods.
    auto call = [tilt](void (TiltSettings::*op)()) {
        return [tilt, op] {
            if (tilt) (tilt.get()->*op)();
        };
    };
    hw::Text& label = UiBuilder::CreateLabel(settings, name + "Label", {0.5f, 0.5f}, {-300.f, y},
                                             {620.f, 90.f}, caption, 44.f);
    label.alignment = hw::TextAlignment::MiddleRight;
    Button(settings, name + "Down", {0.5f, 0.5f}, {100.f, y}, {140.f, 100.f}, "-", call(down));
    // The value spans 180 to 320, between the minus button ending at 170 and the plus button
    // starting at 330, so there is little room to widen it. It starts empty, and its label is
    // returned for TiltSettings to write to.
    hw::Text& value = UiBuilder::CreateLabel(settings, name + "Value", {0.5f, 0.5f}, {250.f, y},
                                             {140.f, 100.f}, "", 52.f);
    Button(settings, name + "Up", {0.5f, 0.5f}, {400.f, y}, {140.f, 100.f}, "+", call(up));
    return value;
}

}  // namespace

void BuildFirstDriveScreens(hw::GameObject& hud, GameMaster& gm, hw::PlayerDriver& driver,
                            const screens::ScreenLook& look) {
    hw::Engine& engine = hud.engine();
    hw::Handle<GameMaster> master(&gm);

    // The tilt settings are read into the player's driver at the start of every drive.
    auto& tilt = engine.createObject("TiltSettings").addComponent<TiltSettings>();
    // The driver is set before the rows are built, so the component has its target by the time a
    // button can be pressed.
    tilt.driver = &driver;
    hw::Handle<TiltSettings> tiltH(&tilt);

    hw::GameObject& settings = screens::Screen(hud, "SettingsScreen", "SETTINGS", look);
    UiBuilder::CreateLabel(settings, "Steering", {0.5f, 0.5f}, {0.f, 300.f}, {900.f, 60.f},
                           "STEERING", 44.f);
    BuildModeButtons(settings, {0.5f, 0.5f}, {0.f, 190.f}, {280.f, 110.f}, 320.f);
    // The returned label is stored in the component whose methods the row's buttons call, which
    // closes the loop from press to shown value.
    tilt.sensitivityText = &TiltRow(settings, tiltH, "Sensitivity", "TILT SENSITIVITY", 10.f,
                                    &TiltSettings::SensitivityDown, &TiltSettings::SensitivityUp);
    tilt.deadZoneText = &TiltRow(settings, tiltH, "DeadZone", "TILT DEAD ZONE", -120.f,
                                 &TiltSettings::DeadZoneDown, &TiltSettings::DeadZoneUp);

    hw::GameObject& tutorial = screens::Screen(hud, "TutorialScreen", "HOW TO DRIVE", look);
    UiBuilder::CreateLabel(tutorial, "Jobs", {0.5f, 0.5f}, {0.f, 250.f}, {1500.f, 80.f},
                           "DRIVE INTO A JOB POINT TO TAKE CARGO. WATCH YOUR FUEL!", 46.f);
    UiBuilder::CreateLabel(tutorial, "Keys", {0.5f, 0.5f}, {0.f, 155.f}, {1500.f, 60.f},
                           "KEYS: ARROWS OR WASD DRIVE, SPACE BRAKES", 42.f);
    UiBuilder::CreateLabel(tutorial, "MoreKeys", {0.5f, 0.5f}, {0.f, 85.f}, {1500.f, 60.f},
                           "ESC PAUSES, M MAP, L LIGHTS, H HORN", 42.f);
    UiBuilder::CreateLabel(tutorial, "Steer", {0.f, 0.5f}, {60.f, -80.f}, {640.f, 160.f},
                           "STEER WITH THE WHEEL OR ARROWS HERE", 44.f);
    UiBuilder::CreateLabel(tutorial, "Pedals", {1.f, 0.5f}, {-60.f, -80.f}, {560.f, 160.f},
                           "GAS AND BRAKE HERE", 44.f);

    // One screen at a time: the settings' OK opens the tutorial, whose START drives off.
    hw::Handle<hw::GameObject> settingsH(&settings), tutorialH(&tutorial);
    Button(
        settings, "Ok", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "OK",
        [master, settingsH, tutorialH] {
            if (settingsH) settingsH->setActive(false);
            // PauseManager is left to START as long as the tutorial exists. If it is gone, OK
            // calls it instead, so that the game does not stay stopped with no button to start it.
            if (tutorialH)
                tutorialH->setActive(true);
            else if (master)
                master->PauseManager();
        },
        Accent);
    Button(
        tutorial, "Start", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "START",
        [master, tutorialH] {
            // The screen is hidden before the clock starts, so the drive does not begin behind it.
            if (tutorialH) tutorialH->setActive(false);
            if (master) master->PauseManager();
        },
        Accent);
    gm.tutorial = &tutorial;
    gm.settingScreen = &settings;
}

}  // namespace haulway
