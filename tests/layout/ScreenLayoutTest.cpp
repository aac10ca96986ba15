// Every screen of the game at every screen shape a phone or a desktop gives: the menu,
// the driving screen, the pause screen, the garage, the job screens, the first drive's
// screens, the settings, the lose screen and the dialogs. On each, no two texts or
// buttons overlap, everything is on the screen, and every text fits its box at 8 pixels
// high or more. Texts are measured with the renderer's own lettering (its fonts and
// the painter's wrapping and shrinking), so what is checked is what is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PedalButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/Text.h"
#include "game/truck/Teleport.h"
#include "game/widgets/ConfirmDialog.h"
#include "game/widgets/LoseMenuNote.h"
#include "game/widgets/ScreenNotice.h"
#include "render/FontAtlas.h"
#include "render/UiPainter.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

using hw::UiRect;
using hw::Vec2;

// Phones from 16:9 to 2.22:1 at their own size and at half, desktops, and the small
// and square-ish screens the driving screen is laid out for.
const Vec2 Shapes[] = {{800, 360}, {2400, 1080}, {640, 360},   {1280, 720},
                       {320, 240}, {1170, 540},  {2340, 1080}, {1024, 768},
                       {800, 480}, {1280, 1024}, {2560, 1440}};

constexpr float MinTextPixels = 8.f;
constexpr float Slack = 0.5f;  // pixels of rounding allowed at an edge

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x + Slack < b.max().x && b.min.x + Slack < a.max().x &&
           a.min.y + Slack < b.max().y && b.min.y + Slack < a.max().y;
}
bool Within(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - Slack && inner.min.y >= outer.min.y - Slack &&
           inner.max().x <= outer.max().x + Slack && inner.max().y <= outer.max().y + Slack;
}
std::string Show(const UiRect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " +
           std::to_string(int(r.size.x)) + "x" + std::to_string(int(r.size.y)) + ")";
}

// A thing a player reads or touches: a control's rectangle, or the box a text's
// letters fill.
struct Item {
    const hw::GameObject* object;
    UiRect rect;
};

bool IsControl(const hw::GameObject& o) {
    return o.getComponent<hw::Button>() || o.getComponent<hw::PedalButton>() ||
           o.getComponent<hw::SteeringWheelControl>();
}
bool IsAncestor(const hw::GameObject& a, const hw::GameObject& b) {
    for (const hw::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

struct ScreenLayoutTest : testing::DriveFixture {
    static hw::render::FontAtlas& Fonts() {
        static hw::render::FontAtlas fonts(hw::render::FontAtlas::Upload::None);
        return fonts;
    }
    hw::render::UiPainter painter{Fonts()};

    hw::GameObject& object(const std::string& path) {
        hw::GameObject* o = engine->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A tap, and a frame for what it opens to lay itself out.
    void click(const std::string& path) {
        ASSERT_TRUE(object(path).getComponent<hw::Button>()->Click()) << path;
        engine->stepFrames(1);
    }
    void show(const std::string& path, bool on = true) { object(path).setActive(on); }

    // Checks what is shown under `root`: each text fits its box at 8 pixels or more,
    // everything is on the screen, and no two things overlap (a thing and what it
    // holds, like a button and its caption, are one).
    void check(const std::string& path, const Vec2& screen) {
        SCOPED_TRACE(path);
        const hw::GameObject& root = object(path);
        ASSERT_TRUE(root.activeInHierarchy());
        const UiRect whole{Vec2(0.f), screen};
        std::vector<Item> items;
        std::vector<hw::Text*> texts;
        root.getComponentsInChildren<hw::Text>(texts);
        for (const hw::Text* t : texts) {
            if (t->text.empty() || t->color.w <= 0.f) continue;
            const auto layout = painter.layout(*t);
            const std::string name = t->gameObject().path() + " \"" + t->text + "\"";
            EXPECT_GE(layout.size, MinTextPixels) << name;
            EXPECT_TRUE(Within(layout.ink, t->screenRect()))
                << name << " does not fit its box: " << Show(layout.ink) << " in "
                << Show(t->screenRect());
            items.push_back({&t->gameObject(), layout.ink});
        }
        std::vector<hw::RectTransform*> rects;
        root.getComponentsInChildren<hw::RectTransform>(rects);
        for (const hw::RectTransform* r : rects)
            if (IsControl(r->gameObject())) items.push_back({&r->gameObject(), r->screenRect()});
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            EXPECT_TRUE(Within(a.rect, whole))
                << a.object->path() << " leaves the screen: " << Show(a.rect);
            for (size_t k = i + 1; k < items.size(); ++k) {
                const Item& b = items[k];
                if (a.object == b.object || IsAncestor(*a.object, *b.object) ||
                    IsAncestor(*b.object, *a.object))
                    continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << a.object->path() << " " << Show(a.rect) << " overlaps " << b.object->path()
                    << " " << Show(b.rect);
            }
        }
    }

    // Runs `walk` at every shape on a fresh device, with the screen set before the
    // scene is built.
    void everyShape(const std::function<void(const Vec2&)>& walk) {
        for (const Vec2& screen : Shapes) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            freshDevice();
            hw::EventSystem::Of(*engine).setScreenSize(screen);
            walk(screen);
        }
    }
};

TEST_F(ScreenLayoutTest, TheMenuAndItsScreensFitEveryShape) {
    everyShape([this](const Vec2& screen) {
        engine->loadSceneNow("Menu");
        engine->stepFrames(2);
        check("Menu", screen);
        // With ads on, the promo button joins the menu.
        show("Menu/Promo");
        check("Menu", screen);
        show("Menu/Promo", false);

        click("Menu/Settings");
        check("Menu/SettingsPanel", screen);
        click("Menu/SettingsPanel/Back");

        click("Menu/Garage");
        check("Menu/GarageScreen", screen);
        click("Menu/GarageScreen/Next");  // a truck for sale
        engine->stepFrames(1);
        check("Menu/GarageScreen", screen);
        click("Menu/GarageScreen/Upgrades");
        check("Menu/GarageScreen/UpgradePanel", screen);
        click("Menu/GarageScreen/UpgradePanel/Close");
        click("Menu/GarageScreen/Back");

        ConfirmDialog* dialog = object("Menu/ConfirmDialog").getComponent<ConfirmDialog>();
        dialog->Ask("START A NEW CAREER?",
                    "YOUR CASH IS BELOW ZERO. A NEW CAREER BEGINS WITH $ 900 AND THE FIRST "
                    "TRUCK; YOUR OTHER TRUCKS AND EVERY UPGRADE ARE LOST.",
                    [] {});
        check("Menu/ConfirmDialog", screen);
        dialog->No();

        show("Menu/SaveNotice");
        object("Menu/SaveNotice/Box/Detail").getComponent<hw::Text>()->text =
            "IT IS KEPT AS GameData.dat.bad.4; A NEW GAME BEGINS";
        check("Menu/SaveNotice", screen);
        show("Menu/SaveNotice", false);

        ScreenNotice::instance->Show("NOT ENOUGH CASH", "$ 150000");
        check("Menu/Notices", screen);
    });
}

TEST_F(ScreenLayoutTest, TheDrivingScreenAndItsScreensFitEveryShape) {
    everyShape([this](const Vec2& screen) {
        startDrive();
        check("HUD/SettingsScreen", screen);
        click("HUD/SettingsScreen/Ok");
        check("HUD/TutorialScreen", screen);
        click("HUD/TutorialScreen/Start");
        engine->stepFrames(2);

        // Driving: in the wheel mode, then the arrows, with the speed-limit sign, a
        // station's offer and a popup up.
        gm().ApplySpeedLimit(true);
        show("HUD/SpeedLimit/BarBack");
        show("HUD/RefillOffer");
        gm().ShowPopup("CARGO DELIVERED!", 12500);
        engine->stepFrames(1);
        check("HUD", screen);
        // The horn's word stands clear of its button's edges.
        const auto horn = painter.layout(*object("HUD/HornButton/Text").getComponent<hw::Text>());
        EXPECT_LE(
            horn.ink.size.x,
            0.85f *
                object("HUD/HornButton").getComponent<hw::RectTransform>()->screenRect().size.x);
        click("HUD/PauseButton");
        click("HUD/PauseScreen/Mode ARROWS");
        click("HUD/PauseScreen/Resume");
        engine->stepFrames(1);
        check("HUD", screen);
        show("HUD/RefillOffer", false);

        click("HUD/PauseButton");
        check("HUD/PauseScreen", screen);
        click("HUD/PauseScreen/Settings");
        check("HUD/SettingsPanel", screen);
        click("HUD/SettingsPanel/Back");
        click("HUD/PauseScreen/Garage");
        check("HUD/GarageScreen", screen);
        click("HUD/GarageScreen/Upgrades");
        check("HUD/GarageScreen/UpgradePanel", screen);
        click("HUD/GarageScreen/UpgradePanel/Close");
        click("HUD/GarageScreen/Back");
        click("HUD/PauseScreen/Restart");
        check("HUD/ConfirmDialog", screen);
        click("HUD/ConfirmDialog/Box/No");
        click("HUD/PauseScreen/Save");
        check("HUD/Notices", screen);
        click("HUD/PauseScreen/Resume");
        engine->stepFrames(1);

        click("HUD/MapButton");
        check("HUD/MapScreen", screen);
        click("HUD/MapScreen/Close");

        // A job: the offers at LYON's first point, the running job and its cancel question.
        ASSERT_FALSE(Teleport(*engine, "LYON/Props/MissionPoint0/GetJobText").contains("error"));
        engine->stepFrames(5);
        check("HUD/SelectMissionScreen", screen);
        click("HUD/SelectMissionScreen/Job0/Take");
        click("HUD/DestinationPanel");
        check("HUD/CurrentMissionScreen", screen);
        click("HUD/CurrentMissionScreen/Cancel");
        check("HUD/CurrentMissionScreen/CancelDialog", screen);
        click("HUD/CurrentMissionScreen/CancelDialog/Box/No");
        click("HUD/CurrentMissionScreen/Continue");

        // Lost, each way.
        for (bool outOfCash : {true, false}) {
            const int cash = dc().userCash;
            if (outOfCash)
                dc().userCash = -100;
            else
                tc().fuelCurrent = -1.f;
            engine->stepFrames(2);
            check("HUD/LoseScreen", screen);
            // MAIN MENU keeps the career unless the cash ran out.
            EXPECT_EQ(object("HUD/LoseScreen/MenuNote").getComponent<hw::Text>()->text,
                      outOfCash ? LoseMenuNote::Loses : LoseMenuNote::Keeps);
            dc().userCash = cash;
            startDrive();
        }
        show("HUD/LoadingScreen");
        check("HUD/LoadingScreen", screen);
    });
}

}  // namespace
}  // namespace haulway
