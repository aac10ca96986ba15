/*
 * Builds the driving screen's widgets under the given HUD object and connects them to the game
 * master, the player's driver, the truck condition and the light master. The pattern is the same
 * throughout: create a widget, store its address in the component that will use it, and give its
 * button a lambda that tests a handle before acting. Creation order also decides what covers what,
 * so the pause and map screens, the restart question and the notices are raised or built after the
 * widgets they must cover. Fields of the game master such as the popup and lose screen are filled
 * along the way.
 */
#include "game/scenes/DrivingScreen.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/Scripts/ChosenModeMark.h"
#include "game/Scripts/ConfirmDialog.h"
#include "game/Scripts/FlashBar.h"
#include "game/Scripts/Popup.h"
#include "game/Scripts/ScreenNotice.h"
#include "game/Scripts/SelectControsType.h"
#include "game/Source/Masters/GameMaster.h"
#include "game/Source/Misc/LightMaster.h"
#include "game/Source/Misc/TruckConditionMaster.h"
#include "game/Source/Misc/Wallet.h"
#include "game/scenes/Dialogs.h"
#include "game/scenes/DrivingHud.h"
#include "game/scenes/GarageScreen.h"
#include "game/scenes/MapScreen.h"
#include "game/scenes/ScreenKit.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec2;
using hw::Vec4;
using screens::Accent;
using screens::Button;
using screens::Plain;

// Shared by the full screens, the station offers and the popup, so a change here recolours them
// together. The alpha of 0.85 leaves the road faintly visible behind.
const Vec4 Panel{0.05f, 0.07f, 0.1f, 0.85f};
const screens::ScreenLook DrivingLook{Panel, -140.f, {1400.f, 120.f}, 84.f};

// A full-screen panel over the driving screen that catches every touch.
hw::GameObject& Screen(hw::GameObject& hud, const std::string& name, const std::string& title) {
    // Passing DrivingLook from this one place gives every screen built through this helper the
    // same look.
    return screens::Screen(hud, name, title, DrivingLook);
}

// The three input-mode buttons, side by side around `centre`.
void ModeButtons(hw::GameObject& parent, const Vec2& anchor, const Vec2& centre) {
    // The index into this list is cast to DataContainer::ControlTypes below, so the order of the
    // labels must follow the values of that enum.
    const char* names[] = {"WHEEL", "ARROWS", "TILT"};
    for (int i = 0; i < 3; ++i) {
        // The factor i - 1 runs through -1, 0 and 1, which puts the buttons at -320, 0 and 320
        // from the centre. With a width of 280 that leaves a gap of 40 between neighbours.
        hw::Button& b = UiBuilder::CreateButton(
            parent, std::string("Mode ") + names[i], anchor,
            centre + Vec2(320.f * static_cast<float>(i - 1), 0.f), {280.f, 120.f}, names[i]);
        auto& select = b.gameObject().addComponent<SelectControsType>();
        select.controlType = static_cast<DataContainer::ControlTypes>(i);
        b.gameObject().addComponent<ChosenModeMark>();
        hw::Handle<SelectControsType> h(&select);
        // The listener can run long after this loop has ended, so it keeps a copy of the handle
        // and tests it at each press.
        b.onClick.addListener([h] {
            if (h) h->ChangeControls();
        });
    }
}

// Makes two images of the same place and size: the dark back first, then the coloured bar over it.
// The coloured one is returned, so the caller's changes leave the back at full width to show what
// has been used up.
hw::Image& Bar(hw::GameObject& parent, const std::string& name, const Vec2& position,
               const Vec4& colour, const std::string& caption) {
    UiBuilder::CreateImage(parent, name + "Back", {0.f, 1.f}, position, {420.f, 44.f},
                           {0.f, 0.f, 0.f, 0.6f});
    hw::Image& bar =
        UiBuilder::CreateImage(parent, name, {0.f, 1.f}, position, {420.f, 44.f}, colour);
    // With a horizontal fill the owner can show a share of the bar while its rectangle, and the
    // caption inside it, keep their size.
    bar.fillMethod = hw::FillMethod::Horizontal;
    // The bar is a read-out, so it must not take touches meant for something else. The caption
    // gets the same setting below.
    bar.raycastTarget = false;
    hw::Text& label = UiBuilder::CreateLabel(bar.gameObject(), "Text", {0.5f, 0.5f}, {0.f, 0.f},
                                             {420.f, 44.f}, caption, 28.f);
    label.raycastTarget = false;
    return bar;
}

// What a restart costs the player, asked before it is done.
constexpr const char* RestartQuestion = "RESTART?";
// The starting sum is written out as text here and again in the lose screen's RestartNote, so both
// must change together with the rule itself.
constexpr const char* RestartLoses =
    "A NEW CAREER BEGINS WITH $ 900 AND THE FIRST TRUCK. YOUR CASH, YOUR OTHER TRUCKS, "
    "EVERY UPGRADE AND THE SAVED DRIVE ARE LOST.";

// A station's offer: a panel with the price and the button that pays it.
template <class F>
hw::GameObject& Offer(hw::GameObject& hud, const std::string& name, const std::string& caption,
                      F pay) {
    // The panel is finished before it is switched off, and the caller gets it back to hand to
    // whoever decides when it shows.
    hw::GameObject& o =
        UiBuilder::CreateElement(hud, name, {0.5f, 0.f}, {0.f, 420.f}, {620.f, 150.f});
    o.setTag("Screen");
    o.addComponent<hw::Image>("", Panel);
    // The handler came in by value and is not needed here again, so it is moved into the button.
    Button(o, "Pay", {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 110.f}, caption, std::move(pay), Accent);
    o.setActive(false);
    return o;
}

}  // namespace

// Call this once the game master exists and its steeringWheel is set, because that field is read
// below while the driver is being set up. The master's widget fields that are assigned here should
// not be used before this function has returned.
void BuildDrivingScreen(hw::GameObject& hud, GameMaster& gm) {
    hw::Engine& engine = hud.engine();
    hw::Handle<GameMaster> master(&gm);
    // Turns a GameMaster method into a click handler: call(&GameMaster::MenuClick) gives a lambda
    // that runs MenuClick on the master if the handle still holds. The master and the method
    // pointer are captured by value because the handler outlives this function.
    auto call = [master](void (GameMaster::*op)()) {
        return [master, op] {
            if (master) (master.get()->*op)();
        };
    };

    // Read-outs, top left: cash, fuel and health.
    auto& readouts = engine.createObject("DrivingHud").addComponent<DrivingHud>();
    readouts.cashText =
        &UiBuilder::CreateLabel(hud, "Cash", {0.f, 1.f}, {40.f, -30.f}, {420.f, 70.f}, "$ 0", 52.f);
    // The component is kept by reference because its prices and offer labels are needed further
    // down.
    auto& condition = engine.createObject("TruckCondition").addComponent<TruckConditionMaster>();
    hw::Image& fuel = Bar(hud, "FuelBar", {40.f, -115.f}, {0.95f, 0.7f, 0.1f, 1.f}, "FUEL");
    hw::Image& health = Bar(hud, "HealthBar", {40.f, -170.f}, {0.2f, 0.8f, 0.3f, 1.f}, "HEALTH");
    condition.fuelBarImage = &fuel;
    condition.healthBarImage = &health;
    // Both bars get the same red flash colour, whatever their own colour is.
    for (hw::Image* bar : {&fuel, &health}) {
        auto& flash = bar->gameObject().addComponent<FlashBar>();
        flash.colorFlash = {1.f, 0.15f, 0.1f, 1.f};
    }

    // Speedometer and the cabin picture, bottom centre.
    hw::Image& cabin = UiBuilder::CreateImage(hud, "Cabin", {0.5f, 0.f}, {0.f, 30.f},
                                              {300.f, 200.f}, {1.f, 1.f, 1.f, 0.9f});
    cabin.raycastTarget = false;
    gm.cabinImage = &cabin;
    readouts.speedText =
        &UiBuilder::CreateLabel(hud, "Speed", {0.5f, 0.f}, {0.f, 240.f}, {300.f, 110.f}, "0", 96.f);
    UiBuilder::CreateLabel(hud, "SpeedUnit", {0.5f, 0.f}, {0.f, 210.f}, {300.f, 40.f}, "KM/H", 28.f)
        .raycastTarget = false;

    // The player at these controls; the game master seats them in each truck.
    auto& driver = engine.createObject("PlayerDriver").addComponent<hw::PlayerDriver>();
    // Read once, at this moment: a picture assigned to the game master later does not reach the
    // driver through this line.
    driver.steeringWheelPicture = gm.steeringWheel;
    gm.playerDriver = &driver;

    // Steering, bottom left: the wheel or the pair of arrows, as the mode says.
    hw::Image& wheel = UiBuilder::CreateImage(hud, "SteeringWheel", {0.f, 0.f}, {60.f, 60.f},
                                              {400.f, 400.f}, Plain, "steering_wheel");
    driver.steeringWheel = &wheel.gameObject().addComponent<hw::SteeringWheelControl>();
    // The arrows stand in the same corner as the wheel and are grouped under one object, so that a
    // single setActive shows or hides the pair.
    hw::GameObject& arrows =
        UiBuilder::CreateElement(hud, "Arrows", {0.f, 0.f}, {60.f, 60.f}, {520.f, 240.f});
    auto& arrowPair = arrows.addComponent<hw::ArrowButtons>();
    // Capturing by reference is fine here because the lambda is called only inside this function.
    // The click handlers, which live on, capture handles by value instead.
    auto arrow = [&](const char* name, const Vec2& anchor, const char* picture) {
        hw::Image& i = UiBuilder::CreateImage(arrows, name, anchor, {0.f, 0.f}, {240.f, 240.f},
                                              Plain, picture);
        return &i.gameObject().addComponent<hw::PedalButton>();
    };
    // An arrow is the same kind of control as a pedal, a PedalButton, so ArrowButtons just holds
    // two of them.
    arrowPair.left = arrow("Left", {0.f, 0.f}, "arrow_left");
    arrowPair.right = arrow("Right", {1.f, 0.f}, "arrow_right");
    driver.arrowButtons = &arrowPair;
    // Wheel and arrows would overlap if both were active, so the screen starts with the wheel
    // alone.
    arrows.setActive(false);

    // Pedals, bottom right: gas outermost, brake beside it.
    auto pedal = [&](const char* name, const Vec2& position, const Vec2& size) {
        // The name also selects the picture: "Gas" loads "pedal_Gas", so renaming a pedal means
        // renaming its picture too.
        hw::Image& i = UiBuilder::CreateImage(hud, name, {1.f, 0.f}, position, size, Plain,
                                              std::string("pedal_") + name);
        return &i.gameObject().addComponent<hw::PedalButton>();
    };
    driver.gasPedal = pedal("Gas", {-60.f, 60.f}, {200.f, 340.f});
    driver.brakePedal = pedal("Brake", {-300.f, 60.f}, {240.f, 220.f});

    // Top right: pause, map, horn; the light buttons beside them.
    hw::GameObject& pause = Screen(hud, "PauseScreen", "PAUSED");
    hw::Handle<hw::GameObject> pauseScreen(&pause);
    // PauseManager runs first and the screen then follows the clock: a time scale of 0 shows it,
    // any other value hides it. Reading the clock before the call would show the state that has
    // just ended. As no flag is kept here, the pause button and RESUME can share this handler.
    auto togglePause = [master, pauseScreen] {
        if (!master) return;
        master->PauseManager();
        if (pauseScreen) pauseScreen->setActive(master->engine().time().timeScale == 0.f);
    };
    Button(hud, "PauseButton", {1.f, 1.f}, {-40.f, -40.f}, {140.f, 140.f}, "II", togglePause);
    hw::GameObject& map = Screen(hud, "MapScreen", "MAP");
    // The view is built before the Close button, so the button comes later among the map's
    // children and is not covered by it.
    BuildMapView(map);
    hw::Handle<hw::GameObject> mapScreen(&map);
    // Opening and closing the map only switches the panel. Neither handler touches the clock,
    // unlike togglePause.
    Button(map, "Close", {0.5f, 0.f}, {0.f, 80.f}, {360.f, 120.f}, "CLOSE", [mapScreen] {
        if (mapScreen) mapScreen->setActive(false);
    });
    Button(hud, "MapButton", {1.f, 1.f}, {-200.f, -40.f}, {140.f, 140.f}, "MAP", [mapScreen] {
        if (mapScreen) mapScreen->setActive(true);
    });
    auto& horn = engine.createObject("Horn").addComponent<hw::AudioSource>("horn");
    hw::Handle<hw::AudioSource> hornSound(&horn);
    Button(hud, "HornButton", {1.f, 1.f}, {-360.f, -40.f}, {140.f, 140.f}, "HORN", [hornSound] {
        if (hornSound) hornSound->Play();
    });

    auto& lm = engine.createObject("LightMaster").addComponent<LightMaster>();
    hw::Handle<LightMaster> lightMaster(&lm);
    // The caption is empty because the mode pictures added below serve as the button's face.
    hw::Button& light =
        Button(hud, "LightButton", {1.f, 1.f}, {-520.f, -40.f}, {140.f, 140.f}, "", [lightMaster] {
            if (lightMaster) lightMaster->ChangeLight();
        });
    // One colour per light mode, from dark grey to nearly white. The pictures enter lm.images in
    // this order, so an entry's index is its mode number.
    const Vec4 modes[] = {{0.3f, 0.3f, 0.3f, 1.f}, {0.9f, 0.8f, 0.3f, 1.f}, {1.f, 1.f, 0.9f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        hw::Image& image =
            UiBuilder::CreateImage(light.gameObject(), "Mode" + std::to_string(i), {0.5f, 0.5f},
                                   {0.f, 0.f}, {100.f, 100.f}, modes[i], "circle");
        // The picture lies over the button, so it must let the touch through for the button to
        // receive the press.
        image.raycastTarget = false;
        // Just the picture of mode 0 starts active, which makes the button begin on the dark grey
        // circle.
        image.gameObject().setActive(i == 0);
        lm.images.emplace_back(&image.gameObject());
    }
    Button(hud, "LightReset", {1.f, 1.f}, {-680.f, -60.f}, {100.f, 100.f}, "OFF", [lightMaster] {
        if (lightMaster) lightMaster->Reset();
    });
    // The pause and map screens cover the buttons along the top while they are open.
    pause.transform().setAsLastSibling();
    // The map is raised after the pause screen, so it lies on top if both are open. This has to
    // follow the creation of the top buttons, or those made later would lie over the screens.
    map.transform().setAsLastSibling();

    // Station offers, bottom centre above the speedometer.
    hw::Handle<TruckConditionMaster> tcm(&condition);
    // The price is formatted into the caption once, here. If refillPrice changed afterwards, the
    // button would still show the old sum; the repair offer below works the same way.
    gm.refillLabel =
        &Offer(hud, "RefillOffer", "REFUEL  " + Wallet::Label(condition.refillPrice), [tcm] {
            if (tcm) tcm->Refuel();
        });
    gm.repairLabel =
        &Offer(hud, "RepairOffer", "REPAIR  " + Wallet::Label(condition.repairPrice), [tcm] {
            if (tcm) tcm->Repair();
        });
    // The game master and the condition component share the same two panels. These lines must
    // follow both Offer calls, which fill the fields they read.
    condition.refillLabel = gm.refillLabel;
    condition.repairLabel = gm.repairLabel;

    // The popup: a message and an amount, standing at the centre, then sliding up.
    hw::GameObject& pop =
        UiBuilder::CreateElement(hud, "Popup", {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 180.f});
    pop.setTag("Screen");
    // The popup appears in the middle of the screen during a drive, so neither its panel nor its
    // two texts may take touches from what lies beneath.
    pop.addComponent<hw::Image>("", Panel).raycastTarget = false;
    auto& popup = pop.addComponent<Popup>();
    popup.message =
        &UiBuilder::CreateLabel(pop, "Message", {0.5f, 1.f}, {0.f, -20.f}, {720.f, 80.f}, "", 56.f);
    popup.money =
        &UiBuilder::CreateLabel(pop, "Money", {0.5f, 0.f}, {0.f, 20.f}, {720.f, 60.f}, "", 48.f);
    popup.message->raycastTarget = popup.money->raycastTarget = false;
    pop.setActive(false);
    gm.popUp = &popup;

    // A restart wipes the career, so it is asked first.
    hw::Handle<ConfirmDialog> confirm(&BuildConfirmDialog(hud));
    // The pause and lose screens share this handler. Restart is reached only through the dialog's
    // callback, so without a dialog a press does nothing. The callback tests the master again
    // because it runs later, when the player answers.
    auto askRestart = [master, confirm] {
        if (!confirm) return;
        confirm->Ask(RestartQuestion, RestartLoses, [master] {
            if (master) master->Restart();
        });
    };
    // Saving also writes the file at once, so that "GAME SAVED" holds whatever comes.
    auto save = [master] {
        // Outside a drive there is nothing to save, so the handler leaves before it writes or
        // announces anything.
        if (!master || !master->driving()) return;
        // SaveGame must come before saveContainer, or the file would be written without the drive
        // as it stands now.
        master->SaveGame();
        if (DataContainer::instance) DataContainer::instance->saveContainer();
        // The notice is looked up at the moment of the press. It does not exist yet when this
        // lambda is made, since BuildScreenNotice runs at the end of the function.
        if (ScreenNotice* notice = ScreenNotice::instance.get())
            notice->Show("GAME SAVED", "CONTINUE STARTS HERE");
    };

    // The pause screen: resume, save, restart, menu, the input modes and the ad buttons.
    Button(pause, "Resume", {0.5f, 0.5f}, {0.f, 200.f}, {520.f, 120.f}, "RESUME", togglePause,
           Accent);
    // The paired buttons are centred at -280 and 280 and are 500 wide, so their inner edges lie at
    // -30 and 30, a gap of 60.
    Button(pause, "Save", {0.5f, 0.5f}, {-280.f, 50.f}, {500.f, 110.f}, "SAVE GAME", save);
    Button(pause, "Restart", {0.5f, 0.5f}, {280.f, 50.f}, {500.f, 110.f}, "RESTART", askRestart);
    Button(pause, "Menu", {0.5f, 0.5f}, {-280.f, -90.f}, {500.f, 110.f}, "MAIN MENU",
           call(&GameMaster::MenuClick));
    Button(pause, "Video", {0.5f, 0.5f}, {280.f, -90.f}, {500.f, 110.f}, "WATCH VIDEO",
           call(&GameMaster::ShowVdoads));
    Button(pause, "Advert", {1.f, 1.f}, {-40.f, -40.f}, {360.f, 120.f}, "SHOW AD",
           call(&GameMaster::Showintads));
    ModeButtons(pause, {0.5f, 0.5f}, {0.f, -260.f});
    // The garage is built after the pause screen was raised, so it opens over the pause screen
    // that leads to it.
    hw::Handle<hw::GameObject> garage(&BuildGarageScreen(hud, GarageUse::Drive));
    Button(pause, "Garage", {0.f, 1.f}, {40.f, -40.f}, {360.f, 120.f}, "GARAGE", [garage] {
        if (garage) garage->setActive(true);
    });

    // The lose screen: why the drive is lost, what each way out does, restart or the menu.
    hw::GameObject& lose = Screen(hud, "LoseScreen", "GAME OVER");
    hw::Text& reason = UiBuilder::CreateLabel(lose, "Reason", {0.5f, 0.5f}, {0.f, 230.f},
                                              {1400.f, 110.f}, "", 84.f);
    reason.color = {1.f, 0.45f, 0.35f, 1.f};
    // The text starts empty; the game master holds the label so that the reason can be filled in
    // when a drive is lost.
    gm.loseReason = &reason;
    // Each note stands in the column of the button it explains, at -280 for RESTART and 280 for
    // MAIN MENU.
    UiBuilder::CreateLabel(lose, "RestartNote", {0.5f, 0.5f}, {-280.f, -150.f}, {560.f, 180.f},
                           "A NEW CAREER: $ 900 AND THE FIRST TRUCK. TRUCKS AND UPGRADES ARE LOST.",
                           34.f);
    UiBuilder::CreateLabel(
        lose, "MenuNote", {0.5f, 0.5f}, {280.f, -150.f}, {560.f, 180.f},
        "KEEPS YOUR TRUCKS AND UPGRADES; WITH CASH BELOW ZERO A NEW GAME STARTS A NEW CAREER.",
        34.f);
    Button(lose, "Restart", {0.5f, 0.5f}, {-280.f, 0.f}, {500.f, 130.f}, "RESTART", askRestart,
           Accent);
    Button(lose, "Menu", {0.5f, 0.5f}, {280.f, 0.f}, {500.f, 130.f}, "MAIN MENU",
           call(&GameMaster::MenuClick));
    gm.loseScreen = &lose;

    gm.loadingScreen = &Screen(hud, "LoadingScreen", "LOADING...");

    // The first drive: the tutorial, and the settings over it. Closing the last
    // of the two starts the clock.
    hw::GameObject& tutorial = Screen(hud, "TutorialScreen", "HOW TO DRIVE");
    // The two hints sit on the sides where the controls are, steering on the left and pedals on
    // the right, so they must move if the controls do.
    UiBuilder::CreateLabel(tutorial, "Steer", {0.f, 0.5f}, {120.f, 0.f}, {700.f, 200.f},
                           "STEER WITH THE WHEEL OR ARROWS HERE", 40.f);
    UiBuilder::CreateLabel(tutorial, "Pedals", {1.f, 0.5f}, {-120.f, 0.f}, {700.f, 200.f},
                           "GAS AND BRAKE HERE", 40.f);
    UiBuilder::CreateLabel(tutorial, "Jobs", {0.5f, 0.5f}, {0.f, 200.f}, {1400.f, 100.f},
                           "DRIVE INTO A JOB POINT TO TAKE CARGO. WATCH YOUR FUEL!", 40.f);
    hw::GameObject& settings = Screen(hud, "SettingsScreen", "SETTINGS");
    ModeButtons(settings, {0.5f, 0.5f}, {0.f, 150.f});
    hw::Handle<hw::GameObject> tutorialH(&tutorial), settingsH(&settings);
    hw::Handle<hw::PlayerDriver> player(&driver);
    // Makes a handler that adds a step to one TiltSteering field, chosen by member pointer, and
    // stops at zero. A dead zone of 0.01 with a step of -0.02 would come to -0.01 and is stored as
    // 0.
    auto tiltSetting = [player](float hw::TiltSteering::*field, float step) {
        return [player, field, step] {
            if (player) player->tilt.*field = std::max(0.f, player->tilt.*field + step);
        };
    };
    UiBuilder::CreateLabel(settings, "TiltLabel", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 60.f},
                           "TILT SENSITIVITY / DEAD ZONE", 36.f);
    Button(settings, "SensitivityDown", {0.5f, 0.5f}, {-390.f, -100.f}, {160.f, 100.f}, "-",
           tiltSetting(&hw::TiltSteering::sensitivity, -0.5f));
    Button(settings, "SensitivityUp", {0.5f, 0.5f}, {-210.f, -100.f}, {160.f, 100.f}, "+",
           tiltSetting(&hw::TiltSteering::sensitivity, 0.5f));
    Button(settings, "DeadZoneDown", {0.5f, 0.5f}, {210.f, -100.f}, {160.f, 100.f}, "-",
           tiltSetting(&hw::TiltSteering::deadZone, -0.02f));
    Button(settings, "DeadZoneUp", {0.5f, 0.5f}, {390.f, -100.f}, {160.f, 100.f}, "+",
           tiltSetting(&hw::TiltSteering::deadZone, 0.02f));
    // Both buttons use this with the two screens swapped. With both open, OK hides the settings,
    // sees the tutorial still active and leaves the clock alone; START then hides the tutorial,
    // finds the settings closed and calls PauseManager. That method toggles, so it must run once,
    // not once per screen. A screen that no longer exists counts as closed.
    auto closeFirstDrive = [master](hw::Handle<hw::GameObject> self,
                                    hw::Handle<hw::GameObject> other) {
        return [master, self, other] {
            if (self) self->setActive(false);
            if (master && !(other && other->activeSelf())) master->PauseManager();
        };
    };
    Button(settings, "Ok", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "OK",
           closeFirstDrive(settingsH, tutorialH), Accent);
    Button(tutorial, "Start", {0.5f, 0.f}, {0.f, 100.f}, {400.f, 120.f}, "START",
           closeFirstDrive(tutorialH, settingsH), Accent);
    gm.tutorial = &tutorial;
    gm.settingScreen = &settings;

    // Over every screen: the question before a restart, then the short messages.
    confirm->transform().setAsLastSibling();
    // This must come after the dialog has been raised, or the question would cover the messages.
    BuildScreenNotice(hud);
}

}  // namespace haulway
