/*
 * Builds the settings screen and the component behind its tilt rows. One TiltSettings can serve
 * several screens: each screen appends its value labels to that component's lists, and its buttons
 * call the component's step methods through a handle. The component is therefore created first and
 * passed to each screen builder. The panel variant is the same screen with a BACK button added.
 */
#include "game/screens/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/hud/ModeButtons.h"
#include "game/widgets/ScreenKit.h"
#include "game/widgets/TiltSettings.h"

namespace haulway {
namespace {

using hw::UiBuilder;

// One tilt setting's row: its name, then - , the value, + .
hw::Text& TiltRow(hw::GameObject& settings, hw::Handle<TiltSettings> tilt, const std::string& name,
                  const std::string& caption, float y, void (TiltSettings::*down)(),
                  void (TiltSettings::*up)()) {
    // Turns a member function into a click action. The inner lambda copies both the handle and the
    // member pointer, so it stays valid after this function returns and does nothing once the
    // settings object is gone.
    auto call = [tilt](void (TiltSettings::*op)()) {
        return [tilt, op] {
            if (tilt) (tilt.get()->*op)();
        };
    };
    hw::Text& label = UiBuilder::CreateLabel(settings, name + "Label", {0.5f, 0.5f}, {-300.f, y},
                                             {620.f, 90.f}, caption, 44.f);
    // The caption ends at x = 10 (centre -300, width 620), just left of the minus button, which
    // starts at 30.
    label.alignment = hw::TextAlignment::MiddleRight;
    screens::Button(settings, name + "Down", {0.5f, 0.5f}, {100.f, y}, {140.f, 100.f}, "-",
                    call(down));
    hw::Text& value = UiBuilder::CreateLabel(settings, name + "Value", {0.5f, 0.5f}, {250.f, y},
                                             {140.f, 100.f}, "", 52.f);
    screens::Button(settings, name + "Up", {0.5f, 0.5f}, {400.f, y}, {140.f, 100.f}, "+", call(up));
    // Returned blank; the caller hands it to the settings object.
    return value;
}

}  // namespace

TiltSettings& BuildTiltSettings(hw::Engine& engine, hw::PlayerDriver* driver) {
    auto& tilt = engine.createObject("TiltSettings").addComponent<TiltSettings>();
    // May be null, for a scene without a player at the controls.
    tilt.driver = driver;
    return tilt;
}

hw::GameObject& BuildSettingsScreen(hw::GameObject& parent, const std::string& name,
                                    TiltSettings& tilt, const screens::ScreenLook& look) {
    hw::Handle<TiltSettings> tiltH(&tilt);
    hw::GameObject& settings = screens::Screen(parent, name, "SETTINGS", look);
    UiBuilder::CreateLabel(settings, "Steering", {0.5f, 0.5f}, {0.f, 300.f}, {900.f, 60.f},
                           "STEERING", 44.f);
    BuildModeButtons(settings, {0.5f, 0.5f}, {0.f, 190.f}, {280.f, 110.f}, 320.f);
    // Appended, not assigned, so that screens built earlier on the same `tilt` keep their value
    // labels.
    tilt.sensitivityTexts.emplace_back(&TiltRow(settings, tiltH, "Sensitivity", "TILT SENSITIVITY",
                                                10.f, &TiltSettings::SensitivityDown,
                                                &TiltSettings::SensitivityUp));
    tilt.deadZoneTexts.emplace_back(&TiltRow(settings, tiltH, "DeadZone", "TILT DEAD ZONE", -120.f,
                                             &TiltSettings::DeadZoneDown,
                                             &TiltSettings::DeadZoneUp));
    return settings;
}

hw::GameObject& BuildSettingsPanel(hw::GameObject& parent, TiltSettings& tilt,
                                   const screens::ScreenLook& look, hw::GameObject* from) {
    hw::GameObject& panel = BuildSettingsScreen(parent, "SettingsPanel", tilt, look);
    // `back` is empty when `from` is null, and BACK then only hides the panel.
    hw::Handle<hw::GameObject> self(&panel), back(from);
    screens::Button(panel, "Back", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "BACK", [self, back] {
        if (self) self->setActive(false);
        if (back) back->setActive(true);
    });
    return panel;
}

}  // namespace haulway
