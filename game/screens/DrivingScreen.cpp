#include "game/screens/DrivingScreen.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/base/ClockReasons.h"
#include "game/drive/GameMaster.h"
#include "game/garage/GarageScreen.h"
#include "game/hud/DrivingHud.h"
#include "game/hud/HornButton.h"
#include "game/hud/ModeButtons.h"
#include "game/map/MapScreen.h"
#include "game/save/Wallet.h"
#include "game/screens/FirstDriveScreens.h"
#include "game/screens/SettingsScreen.h"
#include "game/sky/LightMaster.h"
#include "game/truck/TruckConditionMaster.h"
#include "game/widgets/ButtonShortcut.h"
#include "game/widgets/ConfirmDialog.h"
#include "game/widgets/Dialogs.h"
#include "game/widgets/FlashBar.h"
#include "game/widgets/HudLayout.h"
#include "game/widgets/LoseMenuNote.h"
#include "game/widgets/Popup.h"
#include "game/widgets/ScreenKit.h"
#include "game/widgets/ScreenNotice.h"
#include "game/widgets/StopSound.h"
#include "game/widgets/TiltSettings.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec2;
using hw::Vec4;
using screens::Accent;
using screens::Button;
using screens::Plain;

const Vec4 Panel{0.05f, 0.07f, 0.1f, 0.85f};
const screens::ScreenLook DrivingLook{Panel, hud::TitleY, hud::TitleSize, hud::TitleFont};

// A full-screen panel over the driving screen that catches every touch.
hw::GameObject& Screen(hw::GameObject& hud, const std::string& name, const std::string& title) {
    return screens::Screen(hud, name, title, DrivingLook);
}

// Runs an operation of the game master, if it is still there.
auto Call(hw::Handle<GameMaster> master, void (GameMaster::*op)()) {
    return [master, op] {
        if (master) (master.get()->*op)();
    };
}

hw::Image& Bar(hw::GameObject& parent, const std::string& name, const Vec2& position,
               const Vec4& colour, const std::string& caption) {
    UiBuilder::CreateImage(parent, name + "Back", {0.f, 1.f}, position, hud::BarSize,
                           {0.f, 0.f, 0.f, 0.6f});
    hw::Image& bar =
        UiBuilder::CreateImage(parent, name, {0.f, 1.f}, position, hud::BarSize, colour);
    bar.fillMethod = hw::FillMethod::Horizontal;
    bar.raycastTarget = false;
    UiBuilder::CreateLabel(bar.gameObject(), "Text", {0.5f, 0.5f}, {0.f, 0.f}, hud::BarSize,
                           caption, hud::BarFont);
    return bar;
}

// What a restart costs the player, asked before it is done.
constexpr const char* RestartQuestion = "RESTART?";
constexpr const char* RestartLoses =
    "A NEW CAREER BEGINS WITH $ 900 AND THE FIRST TRUCK. YOUR CASH, YOUR OTHER TRUCKS, "
    "EVERY UPGRADE AND THE SAVED DRIVE ARE LOST.";

// A station's offer: a panel with the price and the button that pays it, above the
// dashboard and clear of the pedals and the popup.
template <class F>
hw::GameObject& Offer(hw::GameObject& hud, const std::string& name, const std::string& caption,
                      F pay) {
    hw::GameObject& o =
        UiBuilder::CreateElement(hud, name, {0.5f, 0.f}, {0.f, 200.f}, {520.f, 150.f});
    o.setTag("Screen");
    o.addComponent<hw::Image>("", Panel);
    Button(o, "Pay", {0.5f, 0.5f}, {0.f, 0.f}, {480.f, 110.f}, caption, std::move(pay), Accent);
    o.setActive(false);
    return o;
}

// A button along the top right, `fromRight` places in from the right edge.
template <class F>
hw::Button& TopButton(hw::GameObject& hud, const std::string& name, int fromRight,
                      const std::string& caption, F onClick) {
    return Button(hud, name, {1.f, 1.f}, hud::TopButtonAt(fromRight), hud::TopButtonSize, caption,
                  std::move(onClick));
}

// Cash, fuel and health, top left; the truck's condition behind the bars.
TruckConditionMaster& BuildReadouts(hw::GameObject& hud, DrivingHud& readouts) {
    hw::Engine& engine = hud.engine();
    readouts.cashText = &UiBuilder::CreateLabel(hud, "Cash", {0.f, 1.f}, hud::CashAt, hud::CashSize,
                                                "$ 0", hud::CashFont);
    readouts.cashText->alignment = hw::TextAlignment::MiddleLeft;
    auto& condition = engine.createObject("TruckCondition").addComponent<TruckConditionMaster>();
    hw::Image& fuel = Bar(hud, "FuelBar", hud::FuelBarAt, {0.95f, 0.7f, 0.1f, 1.f}, "FUEL");
    hw::Image& health = Bar(hud, "HealthBar", hud::HealthBarAt, {0.2f, 0.8f, 0.3f, 1.f}, "HEALTH");
    condition.fuelBarImage = &fuel;
    condition.healthBarImage = &health;
    for (hw::Image* bar : {&fuel, &health}) {
        auto& flash = bar->gameObject().addComponent<FlashBar>();
        flash.colorFlash = {1.f, 0.15f, 0.1f, 1.f};
    }
    return condition;
}

// The dashboard picture of the truck and the speedometer beside it, bottom centre,
// below where the truck stands on the screen.
void BuildDashboard(hw::GameObject& hud, GameMaster& gm, DrivingHud& readouts) {
    hw::Image& cabin = UiBuilder::CreateImage(hud, "Cabin", {0.5f, 0.f}, hud::CabinAt,
                                              hud::CabinSize, {1.f, 1.f, 1.f, 0.9f});
    cabin.raycastTarget = false;
    gm.cabinImage = &cabin;
    readouts.speedText = &UiBuilder::CreateLabel(hud, "Speed", {0.5f, 0.f}, hud::SpeedAt,
                                                 hud::SpeedSize, "0", hud::SpeedFont);
    UiBuilder::CreateLabel(hud, "SpeedUnit", {0.5f, 0.f}, hud::SpeedUnitAt,
                           {hud::SpeedSize.x, 48.f}, "KM/H", 44.f);
    hw::Text& reverse = UiBuilder::CreateLabel(hud, "Reverse", {0.5f, 0.f}, hud::ReverseAt,
                                               hud::ReverseSize, "R", hud::ReverseFont);
    reverse.color = Accent;
    reverse.gameObject().setActive(false);
    readouts.reverseMark = &reverse.gameObject();
    hw::Image& needle =
        UiBuilder::CreateImage(cabin.gameObject(), "Needle", hud::DialCentre, {0.f, 0.f},
                               hud::NeedleSize, {1.f, 0.45f, 0.2f, 1.f});
    needle.rectTransform()->pivot = {0.f, 0.5f};
    needle.raycastTarget = false;
    readouts.needle = &needle;
}

// The player at the touch controls: steering bottom left (the wheel or the pair of
// arrows, as the mode says), pedals bottom right. The game master seats them in
// each truck.
hw::PlayerDriver& BuildPlayerControls(hw::GameObject& hud, GameMaster& gm) {
    hw::Engine& engine = hud.engine();
    auto& driver = engine.createObject("PlayerDriver").addComponent<hw::PlayerDriver>();
    driver.steeringWheelPicture = gm.steeringWheel;
    gm.playerDriver = &driver;

    hw::Image& wheel = UiBuilder::CreateImage(hud, "SteeringWheel", {0.f, 0.f}, {260.f, 260.f},
                                              {400.f, 400.f}, Plain, "steering_wheel");
    // The wheel turns about its own centre, in place under the thumb.
    wheel.rectTransform()->pivot = Vec2(0.5f);
    driver.steeringWheel = &wheel.gameObject().addComponent<hw::SteeringWheelControl>();
    hw::GameObject& arrows =
        UiBuilder::CreateElement(hud, "Arrows", {0.f, 0.f}, {60.f, 60.f}, {480.f, 220.f});
    auto& arrowPair = arrows.addComponent<hw::ArrowButtons>();
    auto arrow = [&](const char* name, const Vec2& anchor, const char* picture) {
        hw::Image& i = UiBuilder::CreateImage(arrows, name, anchor, {0.f, 0.f}, {220.f, 220.f},
                                              Plain, picture);
        return &i.gameObject().addComponent<hw::PedalButton>();
    };
    arrowPair.left = arrow("Left", {0.f, 0.f}, "arrow_left");
    arrowPair.right = arrow("Right", {1.f, 0.f}, "arrow_right");
    driver.arrowButtons = &arrowPair;
    arrows.setActive(false);

    // Gas outermost, brake beside it.
    auto pedal = [&](const char* name, const Vec2& position, const Vec2& size) {
        hw::Image& i = UiBuilder::CreateImage(hud, name, {1.f, 0.f}, position, size, Plain,
                                              std::string("pedal_") + name);
        return &i.gameObject().addComponent<hw::PedalButton>();
    };
    driver.gasPedal = pedal("Gas", {-60.f, 60.f}, {200.f, 340.f});
    driver.brakePedal = pedal("Brake", {-300.f, 60.f}, {240.f, 220.f});
    // Half a second on the brake pedal gives the stop sound, once a press.
    driver.brakePedal->gameObject().addComponent<hw::AudioSource>("pedal");
    driver.brakePedal->gameObject().addComponent<StopSound>();
    return driver;
}

// A named input action that presses the first of `buttons` a tap could reach.
void Shortcut(hw::Engine& engine, const std::string& action,
              std::initializer_list<hw::Button*> buttons) {
    auto& s = engine.createObject("Shortcut " + action).addComponent<ButtonShortcut>();
    s.action = action;
    for (hw::Button* b : buttons)
        s.buttons.emplace_back(b);
}

// The pause screen: resume, save, restart, menu, the video, the garage, an advert, the
// input modes and the settings panel over it.
void BuildPauseScreen(hw::GameObject& hud, hw::GameObject& pause, hw::Handle<GameMaster> master,
                      const std::function<void()>& togglePause, const std::function<void()>& save,
                      const std::function<void()>& askRestart, TiltSettings& tilt) {
    Button(pause, "Resume", {0.5f, 0.5f}, {0.f, 270.f}, {520.f, 110.f}, "RESUME", togglePause,
           Accent);
    Button(pause, "Save", {0.5f, 0.5f}, {-280.f, 145.f}, {500.f, 100.f}, "SAVE GAME", save);
    Button(pause, "Restart", {0.5f, 0.5f}, {280.f, 145.f}, {500.f, 100.f}, "RESTART", askRestart);
    Button(pause, "Menu", {0.5f, 0.5f}, {-280.f, 30.f}, {500.f, 100.f}, "MAIN MENU",
           Call(master, &GameMaster::MenuClick));
    Button(pause, "Video", {0.5f, 0.5f}, {280.f, 30.f}, {500.f, 100.f}, "WATCH VIDEO",
           Call(master, &GameMaster::ShowVdoads));
    hw::Handle<hw::GameObject> garage(&BuildGarageScreen(hud, GarageUse::Drive));
    Button(pause, "Garage", {0.5f, 0.5f}, {-280.f, -85.f}, {500.f, 100.f}, "GARAGE", [garage] {
        if (garage) garage->setActive(true);
    });
    Button(pause, "Advert", {0.5f, 0.5f}, {280.f, -85.f}, {500.f, 100.f}, "SHOW AD",
           Call(master, &GameMaster::Showintads));
    BuildModeButtons(pause, {0.5f, 0.5f}, {0.f, -215.f}, {280.f, 110.f}, 320.f);
    // In place of the pause screen, whose buttons would show through it; BACK returns.
    hw::Handle<hw::GameObject> settings(&BuildSettingsPanel(hud, tilt, DrivingLook, &pause)),
        self(&pause);
    Button(pause, "Settings", {0.5f, 0.5f}, {0.f, -405.f}, {500.f, 90.f}, "SETTINGS",
           [settings, self] {
               if (self) self->setActive(false);
               if (settings) settings->setActive(true);
           });
}

// The speeding bar under the speed-limit sign, which the read-outs show while speeding
// is counted.
void WatchSpeedingBar(const GameMaster& gm, DrivingHud& readouts) {
    if (!gm.speedLimitGO) return;
    if (hw::GameObject* back = gm.speedLimitGO->findChild("BarBack")) {
        readouts.speedingBarBack = back;
        if (hw::GameObject* bar = back->findChild("Bar"))
            readouts.speedingBar = bar->getComponent<hw::Image>();
    }
}

// The buttons along the top right and what the keys reach of them.
struct TopRow {
    hw::GameObject* pause;  // the screens the first two open
    hw::GameObject* map;
    hw::Button* pauseButton;
    hw::Button* mapButton;
    hw::Button* closeMap;
    hw::Button* light;
    std::function<void()> togglePause;
};

// Top right: pause, map, horn and lights, with the screens the first two open.
TopRow BuildTopRow(hw::GameObject& hud, hw::Handle<GameMaster> master, hw::PlayerDriver& driver) {
    hw::Engine& engine = hud.engine();
    TopRow top;
    hw::GameObject& pause = Screen(hud, "PauseScreen", "PAUSED");
    hw::Handle<hw::GameObject> pauseScreen(&pause);
    top.pause = &pause;
    top.togglePause = [master, pauseScreen] {
        if (!master) return;
        master->PauseManager();
        // Up while the drive is stopped for a pause, not while it is stopped only for
        // the advertisement that a resume shows.
        if (pauseScreen) pauseScreen->setActive(master->engine().clock().holds(ClockReason::Pause));
    };
    top.pauseButton = &TopButton(hud, "PauseButton", 0, "II", top.togglePause);
    hw::GameObject& map = Screen(hud, "MapScreen", "MAP");
    BuildMapView(map);
    hw::Handle<hw::GameObject> mapScreen(&map);
    top.map = &map;
    top.closeMap =
        &Button(map, "Close", {0.5f, 0.f}, {0.f, 80.f}, {360.f, 120.f}, "CLOSE", [mapScreen] {
            if (mapScreen) mapScreen->setActive(false);
        });
    top.mapButton = &TopButton(hud, "MapButton", 1, "MAP", [mapScreen] {
        if (mapScreen) mapScreen->setActive(true);
    });
    // The horn sounds while its button, H or a gamepad shoulder is held; the driver
    // passes it to the truck, and the button's own behaviour sounds it.
    hw::Button& horn = TopButton(hud, "HornButton", hud::HornFromRight, "HORN", [] {});
    horn.gameObject().getComponent<hw::RectTransform>()->sizeDelta = hud::HornSize;
    horn.gameObject().getComponentInChildren<hw::Text>()->fontSize = hud::HornFont;
    driver.hornButton = &horn.gameObject().addComponent<hw::PedalButton>();
    horn.gameObject().addComponent<hw::AudioSource>("horn");
    horn.gameObject().addComponent<HornButton>().hornBtn = &horn;

    auto& lm = engine.createObject("LightMaster").addComponent<LightMaster>();
    hw::Handle<LightMaster> lightMaster(&lm);
    top.light = &TopButton(hud, "LightButton", 3, "", [lightMaster] {
        if (lightMaster) lightMaster->ChangeLight();
    });
    const Vec4 modes[] = {{0.3f, 0.3f, 0.3f, 1.f}, {0.9f, 0.8f, 0.3f, 1.f}, {1.f, 1.f, 0.9f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        hw::Image& image =
            UiBuilder::CreateImage(top.light->gameObject(), "Mode" + std::to_string(i),
                                   {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f}, modes[i], "circle");
        image.raycastTarget = false;
        image.gameObject().setActive(i == 0);
        lm.images.emplace_back(&image.gameObject());
    }
    Button(hud, "LightReset", {1.f, 1.f}, hud::LightsOffAt, hud::LightsOffSize, "OFF",
           [lightMaster] {
               if (lightMaster) lightMaster->Reset();
           });
    // The pause and map screens cover the buttons along the top while they are open.
    pause.transform().setAsLastSibling();
    map.transform().setAsLastSibling();
    return top;
}

// Station offers, bottom centre above the dashboard.
void BuildStationOffers(hw::GameObject& hud, GameMaster& gm, TruckConditionMaster& condition) {
    hw::Handle<TruckConditionMaster> tcm(&condition);
    gm.refillLabel =
        &Offer(hud, "RefillOffer", "REFUEL  " + Wallet::Label(condition.refillPrice), [tcm] {
            if (tcm) tcm->Refuel();
        });
    gm.repairLabel =
        &Offer(hud, "RepairOffer", "REPAIR  " + Wallet::Label(condition.repairPrice), [tcm] {
            if (tcm) tcm->Repair();
        });
    condition.refillLabel = gm.refillLabel;
    condition.repairLabel = gm.repairLabel;
}

// The popup: a message and an amount, standing at the centre, then sliding up.
void BuildPopup(hw::GameObject& hud, GameMaster& gm) {
    hw::GameObject& pop =
        UiBuilder::CreateElement(hud, "Popup", {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 160.f});
    pop.setTag("Screen");
    pop.addComponent<hw::Image>("", Panel).raycastTarget = false;
    auto& popup = pop.addComponent<Popup>();
    popup.message =
        &UiBuilder::CreateLabel(pop, "Message", {0.5f, 1.f}, {0.f, -12.f}, {720.f, 70.f}, "", 56.f);
    popup.money =
        &UiBuilder::CreateLabel(pop, "Money", {0.5f, 0.f}, {0.f, 12.f}, {720.f, 56.f}, "", 48.f);
    pop.setActive(false);
    gm.popUp = &popup;
}

// The lose screen: why the drive is lost, what each way out does, restart or the menu.
void BuildLoseScreen(hw::GameObject& hud, GameMaster& gm, hw::Handle<GameMaster> master,
                     const std::function<void()>& askRestart) {
    hw::GameObject& lose = Screen(hud, "LoseScreen", "GAME OVER");
    hw::Text& reason = UiBuilder::CreateLabel(lose, "Reason", {0.5f, 0.5f}, {0.f, 230.f},
                                              {1400.f, 110.f}, "", 84.f);
    reason.color = {1.f, 0.45f, 0.35f, 1.f};
    gm.loseReason = &reason;
    UiBuilder::CreateLabel(lose, "RestartNote", {0.5f, 0.5f}, {-280.f, -175.f}, {540.f, 220.f},
                           "A NEW CAREER: $ 900 AND THE FIRST TRUCK. TRUCKS AND UPGRADES ARE LOST.",
                           42.f);
    hw::Text& menuNote = UiBuilder::CreateLabel(lose, "MenuNote", {0.5f, 0.5f}, {280.f, -175.f},
                                                {540.f, 220.f}, "", 42.f);
    menuNote.gameObject().addComponent<LoseMenuNote>().note = &menuNote;
    Button(lose, "Restart", {0.5f, 0.5f}, {-280.f, 0.f}, {500.f, 130.f}, "RESTART", askRestart,
           Accent);
    Button(lose, "Menu", {0.5f, 0.5f}, {280.f, 0.f}, {500.f, 130.f}, "MAIN MENU",
           Call(master, &GameMaster::MenuClick));
    gm.loseScreen = &lose;
}

}  // namespace

void BuildDrivingScreen(hw::GameObject& hud, GameMaster& gm) {
    hw::Engine& engine = hud.engine();
    hw::Handle<GameMaster> master(&gm);

    auto& readouts = engine.createObject("DrivingHud").addComponent<DrivingHud>();
    TruckConditionMaster& condition = BuildReadouts(hud, readouts);
    WatchSpeedingBar(gm, readouts);
    BuildDashboard(hud, gm, readouts);
    hw::PlayerDriver& driver = BuildPlayerControls(hud, gm);
    const TopRow top = BuildTopRow(hud, master, driver);
    BuildStationOffers(hud, gm, condition);
    BuildPopup(hud, gm);

    // A restart wipes the career, so it is asked first.
    hw::Handle<ConfirmDialog> confirm(&BuildConfirmDialog(hud));
    auto askRestart = [master, confirm] {
        if (!confirm) return;
        confirm->Ask(RestartQuestion, RestartLoses, [master] {
            if (master) master->Restart();
        });
    };
    // One keeper of the tilt settings for the first drive's screen and the pause's panel.
    TiltSettings& tilt = BuildTiltSettings(engine, &driver);
    // Saving also writes the file at once, so that "GAME SAVED" holds whatever comes.
    auto save = [master] {
        if (master) master->SaveDrive();
    };
    BuildPauseScreen(hud, *top.pause, master, top.togglePause, save, askRestart, tilt);
    BuildLoseScreen(hud, gm, master, askRestart);
    gm.loadingScreen = &Screen(hud, "LoadingScreen", "LOADING...");
    BuildFirstDriveScreens(hud, gm, tilt, DrivingLook);

    // Keys and gamepad buttons do what their buttons do: Esc or Start pauses and
    // resumes (and leaves the settings panel), M opens and closes the map, L steps the
    // lights.
    hw::Button* resume = top.pause->findChild("Resume")->getComponent<hw::Button>();
    hw::Button* settingsBack = hud.findChild("SettingsPanel/Back")->getComponent<hw::Button>();
    Shortcut(engine, "pause", {top.pauseButton, resume, settingsBack});
    Shortcut(engine, "map", {top.mapButton, top.closeMap});
    Shortcut(engine, "lights", {top.light});

    // Over every screen: the question before a restart or before leaving an unsaved
    // drive, then the short messages.
    gm.question = confirm;
    confirm->transform().setAsLastSibling();
    BuildScreenNotice(hud);
}

}  // namespace haulway
