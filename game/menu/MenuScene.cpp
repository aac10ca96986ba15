#include "game/menu/MenuScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/Monetization.h"
#include "game/garage/GarageScreen.h"
#include "game/hud/ModeButtons.h"
#include "game/menu/ChooseLocation.h"
#include "game/menu/LoadGameManager.h"
#include "game/menu/SaveNotice.h"
#include "game/save/DataContainer.h"
#include "game/screens/SettingsScreen.h"
#include "game/widgets/ConfirmDialog.h"
#include "game/widgets/Dialogs.h"
#include "game/widgets/OpenUrl.h"
#include "game/widgets/SceneLoader.h"
#include "game/widgets/ScreenKit.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec2;
using hw::Vec4;

const Vec4 Accent{0.95f, 0.6f, 0.1f, 1.f};
const Vec4 Plain{0.85f, 0.87f, 0.9f, 1.f};
const screens::ScreenLook SettingsLook{Vec4(0.05f, 0.07f, 0.1f, 1.f), -50.f, {1200.f, 110.f}, 80.f};

// Binds a button to an operation of a behaviour on the same object.
template <class T>
T& Bind(hw::Button& button, void (T::*op)()) {
    T& t = button.gameObject().addComponent<T>();
    hw::Handle<T> h(&t);
    button.onClick.addListener([h, op] {
        if (h) (h.get()->*op)();
    });
    return t;
}

bool LocationNamed(const std::string& name, DataContainer::Location& out) {
    for (int i = 0; i < DataContainer::LocationCount; ++i) {
        auto l = static_cast<DataContainer::Location>(i);
        if (DataContainer::LocationName(l) == name) {
            out = l;
            return true;
        }
    }
    return false;
}

// Over everything: the notice of what the game could not use from the data folder.
void BuildSaveNotice(hw::GameObject& root) {
    hw::GameObject& panel = UiBuilder::CreateStretched(root, "SaveNotice");
    panel.addComponent<hw::Image>("", Vec4(0.f, 0.f, 0.f, 0.7f));
    hw::GameObject& box = UiBuilder::CreateImage(panel, "Box", {0.5f, 0.5f}, {0.f, 0.f},
                                                 {1700.f, 480.f}, Vec4(0.12f, 0.14f, 0.19f, 1.f))
                              .gameObject();
    auto& notice = root.addComponent<SaveNotice>();
    notice.panel = &panel;
    notice.title = &UiBuilder::CreateLabel(box, "Title", {0.5f, 0.5f}, {0.f, 150.f}, {1600.f, 90.f},
                                           SaveNotice::RefusedSave, 64.f);
    // Two lines of room: the longest says what was dropped and where the old file is kept.
    notice.detail = &UiBuilder::CreateLabel(box, "Detail", {0.5f, 0.5f}, {0.f, 25.f},
                                            {1600.f, 130.f}, "", 44.f);
    hw::Handle<SaveNotice> h(&notice);
    UiBuilder::CreateButton(box, "Ok", {0.5f, 0.5f}, {0.f, -130.f}, {300.f, 110.f}, "OK", Accent)
        .onClick.addListener([h] {
            if (h) h->Dismiss();
        });
    panel.setActive(false);
}

void BuildMenu(hw::GameObject& root, const std::vector<std::string>& cityNames) {
    hw::EventSystem::Of(root.engine());
    root.setTag("Screen");
    root.addComponent<hw::Canvas>();
    root.addComponent<hw::Image>("", Vec4(0.08f, 0.1f, 0.14f, 1.f));
    // Laid out from the top edge down, within the 966 units of height and 1610 of width
    // that the widest phones and the squarest screens leave; the links sit in the
    // bottom corners.
    UiBuilder::CreateLabel(root, "Title", {0.5f, 1.f}, {0.f, -20.f}, {1000.f, 110.f}, "HAULWAY",
                           100.f);

    hw::Button& resume = UiBuilder::CreateButton(root, "Continue", {0.5f, 1.f}, {0.f, -150.f},
                                                 {560.f, 120.f}, "CONTINUE", Accent);
    Bind(resume, &LoadGameManager::LoadGame).loadGameButton = &resume;

    UiBuilder::CreateLabel(root, "NewGame", {0.5f, 1.f}, {0.f, -285.f}, {1000.f, 50.f},
                           "NEW GAME IN", 44.f);
    hw::GameObject& cities =
        UiBuilder::CreateElement(root, "Cities", {0.5f, 1.f}, {0.f, -345.f}, {1510.f, 235.f});
    hw::Handle<ConfirmDialog> newCareer(&BuildConfirmDialog(root));
    constexpr int PerRow = 5;
    int placed = 0;
    for (const std::string& name : cityNames) {
        DataContainer::Location location;
        if (!LocationNamed(name, location)) {
            hw::Log::Warning("Menu: the city '" + name + "' is no location of the game data");
            continue;
        }
        const float col = static_cast<float>(placed % PerRow),
                    row = static_cast<float>(placed / PerRow);
        hw::Button& b = UiBuilder::CreateButton(
            cities, name, {0.f, 1.f}, {305.f * col, -125.f * row}, {290.f, 110.f}, name, Plain);
        auto& choose = Bind(b, &ChooseLocation::LocationClick);
        choose.location = location;
        choose.newCareer = newCareer;
        ++placed;
    }

    // The promo button sits under the modes, so the label above them says when TILT cannot tilt.
    hw::Text& controls = UiBuilder::CreateLabel(root, "ControlsLabel", {0.5f, 1.f}, {0.f, -600.f},
                                                {1400.f, 50.f}, "CONTROLS", 44.f);
    BuildModeButtons(root, {0.5f, 1.f}, {0.f, -660.f}, {290.f, 110.f}, 320.f, &controls);

    const std::pair<const char*, const char*> links[] = {
        {"Website", "https://haulway.example/"}, {"Privacy", "https://haulway.example/privacy"}};
    for (int i = 0; i < 2; ++i) {
        hw::Button& b = UiBuilder::CreateButton(
            root, std::string("Link ") + links[i].first, {i == 0 ? 0.f : 1.f, 0.f},
            {i == 0 ? 40.f : -40.f, 40.f}, {280.f, 90.f}, links[i].first, Plain);
        Bind(b, &OpenUrl::OpenLink).link = links[i].second;
    }

    BuildPromoButton(root);

    hw::Handle<hw::GameObject> garage(&BuildGarageScreen(root, GarageUse::Menu));
    UiBuilder::CreateButton(root, "Garage", {0.f, 1.f}, {40.f, -150.f}, {400.f, 120.f}, "GARAGE",
                            Accent)
        .onClick.addListener([garage] {
            if (garage) garage->setActive(true);
        });
    // The input mode and the tilt settings, stored for the next drive.
    hw::Handle<hw::GameObject> settings(&BuildSettingsPanel(
        root, BuildTiltSettings(root.engine(), nullptr), SettingsLook, nullptr));
    UiBuilder::CreateButton(root, "Settings", {1.f, 1.f}, {-40.f, -150.f}, {400.f, 120.f},
                            "SETTINGS", Accent)
        .onClick.addListener([settings] {
            if (settings) settings->setActive(true);
        });
    // The garage and the settings cover the whole menu, their own buttons included; the
    // question and the short messages cover the garage.
    settings->transform().setAsLastSibling();
    garage->transform().setAsLastSibling();
    newCareer->transform().setAsLastSibling();
    BuildScreenNotice(root);
    BuildSaveNotice(root);
}

}  // namespace

void BuildMenuScene(hw::Engine& engine, const std::vector<std::string>& cityNames) {
    auto& loader = engine.createObject("SceneLoader").addComponent<SceneLoader>();
    loader.sceneObjects =
        hw::Template{"Menu", [cityNames](hw::GameObject& root) { BuildMenu(root, cityNames); }};
}

}  // namespace haulway
