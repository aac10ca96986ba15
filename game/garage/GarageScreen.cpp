/*
 * Builds the garage screen and its upgrade panel in code, attaches GarageMaster and UpgradesMaster
 * to them and fills in their widget handles, so that those two only have to write into what is
 * made here. Clicks travel back through lambdas that hold handles and test them before use, since
 * they outlive the builder functions. The intended use changes what buying does to the driven
 * truck, which method DRIVE THIS calls and whether choosing closes the screen.
 */
#include "game/garage/GarageScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/base/ContentFile.h"
#include "game/garage/GarageMaster.h"
#include "game/garage/UpgradesMaster.h"
#include "game/widgets/MoneyText.h"
#include "game/widgets/PriceTag.h"
#include "game/widgets/ScreenKit.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec2;
using hw::Vec4;
using screens::Accent;
using screens::Button;
using screens::Plain;

const Vec4 Panel{0.05f, 0.07f, 0.1f, 1.f};
const screens::ScreenLook GarageLook{Panel, -50.f, {1200.f, 110.f}, 80.f};

// Gives the garage and the upgrade panel over it the same look.
hw::GameObject& Screen(hw::GameObject& parent, const std::string& name, const std::string& title) {
    return screens::Screen(parent, name, title, GarageLook);
}

// An amount: a whole number, read from its left edge, after a currency sign of its own.
hw::Text& Amount(hw::GameObject& parent, const std::string& name, const Vec2& anchor,
                 const Vec2& leftEdge, const Vec2& size, float fontSize) {
    // Positions are those of the point in the box that the anchor names, so both boxes are shifted
    // to meet at leftEdge. For the cash, anchored right, -480 + 420 puts the right edge of the
    // number at -60 and the sign ends at -480. For a price, anchored at the centre, 270 + 75
    // centres the number at 345, and the sign, 33 wide, is centred at 253.5 and ends at 270.
    const float sign = fontSize * 0.75f;
    UiBuilder::CreateLabel(parent, name + "Sign", anchor,
                           leftEdge - Vec2(sign * (1.f - anchor.x), 0.f), {sign, size.y}, "$",
                           fontSize)
        .alignment = hw::TextAlignment::MiddleCenter;
    hw::Text& amount = UiBuilder::CreateLabel(
        parent, name, anchor, leftEdge + Vec2(size.x * anchor.x, 0.f), size, "0", fontSize);
    // Left alignment keeps the first digit beside the sign however long the number grows.
    amount.alignment = hw::TextAlignment::MiddleLeft;
    return amount;
}

// The cash, top right of a screen.
void Cash(hw::GameObject& screen) {
    Amount(screen, "Cash", {1.f, 1.f}, {-480.f, -60.f}, {420.f, 80.f}, 56.f)
        .gameObject()
        .addComponent<MoneyText>();
}

// A specification: its text and, below it, a bar filled by its share of the best truck's.
hw::Image& Spec(hw::GameObject& screen, const std::string& name, float y, hw::Text*& text) {
    // Hands the text back through the reference and the bar as the result, as GarageMaster needs
    // both. The text is 60 high around y and the bar 30 high around y - 55, which leaves a gap of
    // 10 between them.
    text = &UiBuilder::CreateLabel(screen, name + "Text", {0.5f, 0.5f}, {430.f, y}, {640.f, 60.f},
                                   "", 44.f);
    // The background has the same rectangle as the bar and is created first, so the bar is drawn
    // over it and the unfilled part shows dark.
    UiBuilder::CreateImage(screen, name + "Back", {0.5f, 0.5f}, {430.f, y - 55.f}, {600.f, 30.f},
                           {0.f, 0.f, 0.f, 0.6f});
    hw::Image& bar = UiBuilder::CreateImage(screen, name + "Bar", {0.5f, 0.5f}, {430.f, y - 55.f},
                                            {600.f, 30.f}, Accent);
    // ShowTruck sets only the fill amount; the horizontal method is what turns that into a length.
    bar.fillMethod = hw::FillMethod::Horizontal;
    bar.raycastTarget = false;
    return bar;
}

// A bad price file must not keep the garage from opening. With the empty list no level has a next
// price, so UpdateInfo shows the rows as MAX without a buy button and BuyUpgrade refuses them.
std::vector<int> Prices() {
    try {
        return UpgradesMaster::LoadPrices();
    } catch (const ContentError& e) {
        hw::Log::Error(std::string("Garage: ") + e.what() + "; no upgrades are sold");
        return {};
    }
}

// The upgrade panel over the garage: fuel, engine and capacity rows.
hw::GameObject& BuildUpgradePanel(hw::GameObject& garage) {
    hw::GameObject& panel = Screen(garage, "UpgradePanel", "UPGRADES");
    Cash(panel);
    auto& um = panel.addComponent<UpgradesMaster>();
    um.upgPrices = Prices();
    hw::Handle<UpgradesMaster> master(&um);
    // Both lists follow the order of UpgTypes, because the row number is cast to the type below:
    // row 1 is ENGINE. Reordering one means reordering all three.
    const char* names[] = {"FUEL TANK", "ENGINE", "CAPACITY"};
    const char* effects[] = {"+5% TANK PER LEVEL", "+5% TORQUE PER LEVEL",
                             "+500 PER JOB PER LEVEL"};
    for (int i = 0; i < 3; ++i) {
        // The rows are centred at 173, 13 and -147; at 150 high, that leaves 10 between them.
        const float y = 173.f - 160.f * static_cast<float>(i);
        hw::GameObject& row = UiBuilder::CreateElement(panel, std::string("Row ") + names[i],
                                                       {0.5f, 0.5f}, {0.f, y}, {1500.f, 150.f});
        row.addComponent<hw::Image>("", Vec4(1.f, 1.f, 1.f, 0.06f)).raycastTarget = false;
        UiBuilder::CreateLabel(row, "Name", {0.f, 0.5f}, {30.f, 20.f}, {480.f, 70.f}, names[i],
                               48.f)
            .alignment = hw::TextAlignment::MiddleLeft;
        UiBuilder::CreateLabel(row, "Effect", {0.f, 0.5f}, {30.f, -40.f}, {660.f, 50.f}, effects[i],
                               42.f)
            .alignment = hw::TextAlignment::MiddleLeft;
        UpgradesMaster::Upgrade r;
        r.type = static_cast<UpgradesMaster::Upgrade::UpgTypes>(i);
        r.levelText = &UiBuilder::CreateLabel(row, "Level", {0.5f, 0.5f}, {90.f, 0.f},
                                              {260.f, 80.f}, "LEVEL 1", 44.f);
        r.priceText = &Amount(row, "Price", {0.5f, 0.5f}, {270.f, 0.f}, {150.f, 80.f}, 44.f);
        // The handler captures the row number, not r, which is a local that is copied into the
        // list. The number matches the position in um.upgrades because each pass pushes exactly
        // one row.
        r.buyButton = &Button(
            row, "Buy", {1.f, 0.5f}, {-30.f, 0.f}, {300.f, 120.f}, "UPGRADE",
            [master, i] {
                if (master) master->BuyUpgrade(i);
            },
            Accent);
        // UpdateInfo looks this component up on the button to hand it the price.
        r.buyButton->gameObject().addComponent<PriceTag>();
        um.upgrades.push_back(r);
    }
    hw::Text& note = UiBuilder::CreateLabel(panel, "Locked", {0.5f, 0.f}, {0.f, 205.f},
                                            {1500.f, 55.f}, "BUY THIS TRUCK TO UPGRADE IT", 44.f);
    note.color = {1.f, 0.45f, 0.35f, 1.f};
    um.lockedNote = &note.gameObject();
    um.truckName = &UiBuilder::CreateLabel(panel, "TruckName", {0.5f, 1.f}, {0.f, -165.f},
                                           {1200.f, 60.f}, "", 48.f);
    hw::Handle<hw::GameObject> self(&panel);
    Button(panel, "Close", {0.5f, 0.f}, {0.f, 80.f}, {400.f, 120.f}, "CLOSE", [self] {
        if (self) self->setActive(false);
    });
    return panel;
}

}  // namespace

hw::GameObject& BuildGarageScreen(hw::GameObject& parent, GarageUse use) {
    hw::GameObject& screen = Screen(parent, "GarageScreen", "GARAGE");
    auto& gm = screen.addComponent<GarageMaster>();
    // Read later by BuyTruck, which then leaves lastTruck alone during a drive.
    gm.duringDrive = use == GarageUse::Drive;
    hw::Handle<GarageMaster> garage(&gm);
    // Turns a GarageMaster method without arguments into a click handler. The handle and the
    // method pointer are captured by value, and get() supplies the plain pointer that ->* works
    // on.
    auto call = [garage](void (GarageMaster::*op)()) {
        return [garage, op] {
            if (garage) (garage.get()->*op)();
        };
    };
    Cash(screen);

    // The truck: its name over its picture, the arrows either side.
    // The truck column fits the 1610 units of width of the squarest screens.
    gm.nameText = &UiBuilder::CreateLabel(screen, "Name", {0.5f, 0.5f}, {-360.f, 270.f},
                                          {700.f, 90.f}, "", 64.f);
    gm.truckImage = &UiBuilder::CreateImage(screen, "TruckImage", {0.5f, 0.5f}, {-360.f, 40.f},
                                            {560.f, 300.f}, {1.f, 1.f, 1.f, 1.f});
    gm.truckImage->raycastTarget = false;
    // The picture spans -640 to -80 and the arrows -780 to -660 and -60 to 60, so each arrow
    // stands 20 clear of it.
    Button(screen, "Previous", {0.5f, 0.5f}, {-720.f, 40.f}, {120.f, 200.f}, "<", [garage] {
        if (garage) garage->ChangeTruck(-1);
    });
    Button(screen, "Next", {0.5f, 0.5f}, {0.f, 40.f}, {120.f, 200.f}, ">", [garage] {
        if (garage) garage->ChangeTruck(1);
    });

    // Spec fills a plain pointer while the members are handles, so each text is stored before the
    // next call overwrites this variable.
    hw::Text* text = nullptr;
    gm.healthBar = &Spec(screen, "Health", 220.f, text);
    gm.healthText = text;
    gm.speedBar = &Spec(screen, "Speed", 80.f, text);
    gm.speedText = text;
    gm.accelBar = &Spec(screen, "Accel", -60.f, text);
    gm.accelText = text;

    // Below the picture: buy (its caption is the price) or choose.
    gm.buyButton = &Button(screen, "Buy", {0.5f, 0.f}, {-360.f, 190.f}, {520.f, 130.f}, "0",
                           call(&GarageMaster::BuyTruck), Accent);
    gm.buyButton->gameObject().addComponent<PriceTag>();
    // As a child of the buy button the caption is hidden along with it. It is added after the
    // button's own label because ShowTruck writes the price into the first Text it finds under the
    // button.
    UiBuilder::CreateLabel(gm.buyButton->gameObject(), "BuyCaption", {0.5f, 1.f}, {0.f, 50.f},
                           {520.f, 50.f}, "BUY FOR", 44.f);
    // Has the same rectangle as the buy button; ShowTruck shows at most one of them. In the menu a
    // choice is saved, while in a drive it goes to the running GameMaster.
    gm.goButton =
        &Button(screen, "Choose", {0.5f, 0.f}, {-360.f, 190.f}, {520.f, 130.f}, "DRIVE THIS",
                call(use == GarageUse::Menu ? &GarageMaster::ChooseTruck
                                            : &GarageMaster::SelectTruckIngame),
                Accent);

    // In DRIVE THIS's place while the truck shown is the one driven.
    hw::Text& driven = UiBuilder::CreateLabel(screen, "Driven", {0.5f, 0.f}, {-360.f, 190.f},
                                              {520.f, 130.f}, "DRIVING THIS", 52.f);
    driven.color = Accent;
    gm.drivenMark = &driven.gameObject();

    hw::GameObject& upgrades = BuildUpgradePanel(screen);
    hw::Handle<hw::GameObject> panel(&upgrades), self(&screen);
    // Showing the panel runs its OnEnable, which reads the levels of the truck on show at that
    // moment, so browsing with the panel closed needs no call to it.
    Button(screen, "Upgrades", {0.5f, 0.f}, {430.f, 190.f}, {520.f, 130.f}, "UPGRADES", [panel] {
        if (panel) panel->setActive(true);
    });
    Button(screen, "Back", {0.f, 1.f}, {40.f, -40.f}, {260.f, 110.f}, "BACK", [self] {
        if (self) self->setActive(false);
    });
    // The upgrade panel covers the garage's own buttons.
    upgrades.transform().setAsLastSibling();
    // This is a second listener beside SelectTruckIngame. In the menu there is none, and the
    // garage stays open after a choice.
    if (use == GarageUse::Drive) {
        // Choosing during a drive leaves the game paused under the pause screen.
        gm.goButton->onClick.addListener([self] {
            if (self) self->setActive(false);
        });
    }
    return screen;
}

}  // namespace haulway
