/*
 * Builds the two job screens under the HUD and stores handles to their changing texts in the
 * mission master, which is also called by the buttons. Texts that depend on a job are created
 * blank; only the captions are fixed here. Button actions hold handles instead of references and
 * test them on each click, so a click after a screen or the master is gone does nothing to it.
 * Leaving a screen goes through one shared action that hides it and calls the game master.
 */
#include "game/screens/JobScreens.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/CancelMissionPenalty.h"
#include "game/jobs/MissionMaster.h"
#include "game/map/MapDestination.h"
#include "game/map/MapView.h"
#include "game/save/DataContainer.h"
#include "game/widgets/ScreenKit.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec2;
using hw::Vec4;
using screens::Accent;
using screens::Button;

const Vec4 Backdrop{0.05f, 0.07f, 0.1f, 0.96f};
const Vec4 Row{1.f, 1.f, 1.f, 0.07f};
const Vec4 Caption{0.7f, 0.74f, 0.8f, 1.f};
const screens::ScreenLook JobLook{Backdrop, -80.f, {1400.f, 110.f}, 76.f};

// Column centres of the offer rows, from the row's centre.
constexpr float DestinationX = -560.f, CargoX = -170.f, DistanceX = 160.f, RewardX = 420.f,
                TakeX = 640.f;

// Anchors every label at its parent's centre, so positions given to it are offsets from the middle
// of the screen, row or box.
hw::Text& Label(hw::GameObject& parent, const std::string& name, const Vec2& position,
                const Vec2& size, const std::string& text, float font,
                const Vec4& colour = Vec4(1.f)) {
    hw::Text& t = UiBuilder::CreateLabel(parent, name, {0.5f, 0.5f}, position, size, text, font);
    t.color = colour;
    return t;
}

// Hides `screen` and resumes the clock that opening it stopped.
auto CloseAndResume(hw::Handle<hw::GameObject> screen) {
    // The handle is captured by value because the action runs long after this function has
    // returned. The game master is looked up at the click, not when the screen is built.
    return [screen] {
        if (screen) screen->setActive(false);
        if (GameMaster::instance) GameMaster::instance->PauseManager();
    };
}

void BuildOfferScreen(hw::GameObject& hud, MissionMaster& mm) {
    hw::GameObject& screen = screens::Screen(hud, "SelectMissionScreen", "CHOOSE A JOB", JobLook);
    hw::Handle<hw::GameObject> self(&screen);
    hw::Handle<MissionMaster> master(&mm);
    const char* headers[] = {"DESTINATION", "CARGO", "DISTANCE", "REWARD"};
    // Must stay in the order of `headers`; the rows below use the same column centres, which keeps
    // the headers above their values.
    const float columns[] = {DestinationX, CargoX, DistanceX, RewardX};
    for (int c = 0; c < 4; ++c)
        Label(screen, std::string("Header") + std::to_string(c), {columns[c], 280.f}, {360.f, 50.f},
              headers[c], 42.f, Caption);
    const DataContainer* data = DataContainer::Of(mm.engine());
    // One row per mission slot in the save data, or three rows when there is no data container.
    const size_t slots = data ? data->missions.size() : 3;
    for (size_t i = 0; i < slots; ++i) {
        // Rows are 190 apart and 160 high, which leaves a gap of 30: slots 0, 1 and 2 lie at 170,
        // -20 and -210.
        const float y = 170.f - 190.f * static_cast<float>(i);
        hw::GameObject& row = UiBuilder::CreateElement(screen, "Job" + std::to_string(i),
                                                       {0.5f, 0.5f}, {0.f, y}, {1560.f, 160.f});
        row.addComponent<hw::Image>("", Row).raycastTarget = false;
        // The text lists are filled once per row in slot order, so index i in each of the four
        // lists belongs to the same job. Adding to one of them elsewhere would shift its texts
        // against the others.
        mm.cityNameText.emplace_back(
            &Label(row, "City", {DestinationX, 0.f}, {380.f, 80.f}, "", 52.f));
        mm.cargoText.emplace_back(&Label(row, "Cargo", {CargoX, 0.f}, {380.f, 80.f}, "", 44.f));
        mm.distText.emplace_back(
            &Label(row, "Distance", {DistanceX, 0.f}, {280.f, 80.f}, "", 44.f));
        // The dollar sign is a label of its own, so the reward text holds only what is written
        // after it. It is centred at 330, the left edge of the reward label, which is 200 wide
        // around 430.
        Label(row, "Dollar", {RewardX - 90.f, 0.f}, {40.f, 80.f}, "$", 44.f, Accent);
        mm.rewardText.emplace_back(
            &Label(row, "Reward", {RewardX + 10.f, 0.f}, {200.f, 80.f}, "", 48.f, Accent));
        // Copied into the button's action, so each TAKE button keeps the number of its own row.
        const int slot = static_cast<int>(i);
        Button(
            row, "Take", {0.5f, 0.5f}, {TakeX, 0.f}, {220.f, 120.f}, "TAKE",
            [master, self, slot] {
                // When StartMission returns false the screen stays open and the clock is not
                // resumed, so another job can be picked.
                if (!master || !master->StartMission(slot)) return;
                CloseAndResume(self)();
            },
            Accent);
    }
    Button(screen, "Close", {0.5f, 0.f}, {0.f, 70.f}, {400.f, 120.f}, "CLOSE",
           CloseAndResume(self));
    mm.selectMissionScreen = &screen;
}

// The question before a job is given up; it names the penalty each time it opens.
hw::GameObject& BuildCancelDialog(hw::GameObject& jobScreen, MissionMaster& mm) {
    // Stretched over the whole job screen and parented to it, so the dialog disappears with that
    // screen.
    hw::GameObject& dialog = UiBuilder::CreateStretched(jobScreen, "CancelDialog");
    dialog.addComponent<hw::Image>("", Vec4(0.f, 0.f, 0.f, 0.6f));
    hw::GameObject& box =
        UiBuilder::CreateElement(dialog, "Box", {0.5f, 0.5f}, {0.f, 0.f}, {1300.f, 460.f});
    box.addComponent<hw::Image>("", Vec4(0.12f, 0.14f, 0.18f, 1.f));
    Label(box, "Title", {0.f, 150.f}, {1200.f, 90.f}, "CANCEL THE JOB?", 64.f);
    // Sits on the dialog itself, not on the box, and is given the label whose text starts out
    // blank.
    auto& penalty = dialog.addComponent<CancelMissionPenalty>();
    penalty.penaltyText = &Label(box, "Penalty", {0.f, 30.f}, {1240.f, 120.f}, "", 44.f, Caption);
    hw::Handle<hw::GameObject> self(&dialog), screen(&jobScreen);
    hw::Handle<MissionMaster> master(&mm);
    Button(
        box, "Yes", {0.5f, 0.5f}, {-270.f, -130.f}, {500.f, 130.f}, "YES, CANCEL",
        [master, self, screen] {
            if (master) master->CancelMission();
            // The dialog's own active flag is cleared as well as its screen's. Hiding the screen
            // alone would leave the flag set, and the question would be open the next time the
            // screen is shown.
            if (self) self->setActive(false);
            CloseAndResume(screen)();
        },
        Accent);
    // Closes only the question: the job screen stays up, so the clock is not resumed here.
    Button(box, "No", {0.5f, 0.5f}, {270.f, -130.f}, {500.f, 130.f}, "NO", [self] {
        if (self) self->setActive(false);
    });
    dialog.setActive(false);
    return dialog;
}

void BuildRunningJobScreen(hw::GameObject& hud, MissionMaster& mm) {
    hw::GameObject& screen = screens::Screen(hud, "CurrentMissionScreen", "YOUR JOB", JobLook);
    const char* captions[] = {"DESTINATION", "CARGO", "DISTANCE", "REWARD"};
    // Pointers to the master's own handles, in the order of `captions`, so that the loop can fill
    // each one in. Entry 3 is the reward, which alone gets the accent colour.
    hw::Handle<hw::Text>* values[] = {&mm.curCityNameText, &mm.curCargoText, &mm.curDistText,
                                      &mm.curRewardText};
    for (int i = 0; i < 4; ++i) {
        // Four rows at 230, 120, 10 and -100; at 96 high they leave gaps of 14.
        const float y = 230.f - 110.f * static_cast<float>(i);
        hw::GameObject& row = UiBuilder::CreateElement(screen, "Row" + std::to_string(i),
                                                       {0.5f, 0.5f}, {0.f, y}, {1100.f, 96.f});
        row.addComponent<hw::Image>("", Row).raycastTarget = false;
        Label(row, "Caption", {-280.f, 0.f}, {500.f, 80.f}, captions[i], 44.f, Caption);
        *values[i] = &Label(row, "Value", {260.f, 0.f}, {520.f, 80.f}, "", 52.f,
                            i == 3 ? Accent : Vec4(1.f));
    }
    hw::Handle<hw::GameObject> self(&screen);
    hw::Handle<hw::GameObject> dialog(&BuildCancelDialog(screen, mm));
    Button(screen, "Cancel", {0.5f, 0.f}, {-280.f, 90.f}, {480.f, 130.f}, "CANCEL JOB", [dialog] {
        if (dialog) dialog->setActive(true);
    });
    Button(screen, "Continue", {0.5f, 0.f}, {280.f, 90.f}, {480.f, 130.f}, "CONTINUE",
           CloseAndResume(self), Accent);
    // The dialog opens over the buttons.
    dialog->transform().setAsLastSibling();
    mm.currentMissionScreen = &screen;
}

}  // namespace

// Without a MapView under `hud` the ring is left out and the job screens still work, so the map
// has to be built before this call.
void BuildJobScreens(hw::GameObject& hud, MissionMaster& mm) {
    BuildOfferScreen(hud, mm);
    BuildRunningJobScreen(hud, mm);
    // The map rings the job's destination.
    if (auto* map = hud.getComponentInChildren<MapView>(true))
        map->gameObject().addComponent<MapDestination>().view = map;
}

}  // namespace haulway
