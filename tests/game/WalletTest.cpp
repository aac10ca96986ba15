// The one place that charges and pays cash, and what the player is told when a
// purchase is more than the cash.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageMaster.h"
#include "game/garage/UpgradesMaster.h"
#include "game/save/Wallet.h"
#include "game/widgets/ScreenNotice.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

// Each row sets the cash, asks canAfford and then pays, and both must give the same answer. The
// limit is inclusive: 900 covers a price of 900 and leaves 0, while 901 is refused and the 900
// stays. With cash at -50 even a price of 0 is refused.
TEST(Wallet, PaysOnlyWhatTheCashCoversAndChargesFinesWithoutBound) {
    DataContainer dc;
    struct Case {
        int cash, price;
        bool paid;
        int after;
    } purchases[] = {{900, 900, true, 0},
                     {900, 901, false, 900},
                     {0, 0, true, 0},
                     {-50, 0, false, -50},
                     {5000, 1500, true, 3500}};
    for (const Case& c : purchases) {
        dc.userCash = c.cash;
        Wallet w(&dc);
        EXPECT_EQ(w.canAfford(c.price), c.paid) << c.cash << " for " << c.price;
        EXPECT_EQ(w.pay(c.price), c.paid) << c.cash << " for " << c.price;
        // The result is read from the container, not the wallet, since a Wallet has to write
        // through to the DataContainer it was given.
        EXPECT_EQ(dc.userCash, c.after);
    }
    dc.userCash = 150;
    Wallet w(&dc);
    // Unlike pay, charge takes the sum whatever the cash is: 150 - 200 leaves -50, a debt. Earning
    // 1050 then clears it and leaves 1000.
    w.charge(200);
    EXPECT_EQ(dc.userCash, -50);
    EXPECT_TRUE(w.inDebt());
    w.earn(1050);
    EXPECT_EQ(w.cash(), 1000);
    EXPECT_FALSE(w.inDebt());

    // Without a container the cash reads as 0, yet a price of 0 is refused, where a real wallet
    // holding 0 pays it. A charge has no effect here.
    Wallet none(nullptr);
    EXPECT_FALSE(none.pay(0));
    none.charge(10);
    EXPECT_EQ(none.cash(), 0);
}

TEST(Wallet, AmountsAreWholeNumbersAndLabelsCarryTheSign) {
    const struct {
        int amount;
        const char* number;
        const char* label;
    } cases[] = {{900, "900", "$ 900"}, {0, "0", "$ 0"}, {-250, "-250", "$ -250"}};
    // The minus sign belongs to the number, so it follows the currency sign: -250 becomes "$
    // -250".
    for (const auto& c : cases) {
        EXPECT_EQ(Wallet::Amount(c.amount), c.number);
        EXPECT_EQ(Wallet::Label(c.amount), c.label);
    }
}

// Every purchase the player cannot afford charges nothing and says "NOT ENOUGH
// CASH" with its price, over whatever screen is open: a call of the purchase, or a
// tap on its buy button, which is disabled for want of cash.
struct RefusalTest : testing::DriveFixture {
    // Looked up through the static instance on each call, so no pointer to the panel is carried
    // from one case into the next.
    hw::GameObject* notice() { return ScreenNotice::instance->panel.get(); }
    std::string text(const char* label) {
        return notice()->findChild(label)->getComponent<hw::Text>()->text;
    }
    // Goes through the event system at the button's place on the screen, where Click() would call
    // the button directly. Press and release share one pointer id and one point, so they make up a
    // single tap.
    void tap(hw::Button& b) {
        auto& events = hw::EventSystem::Of(*engine);
        const hw::Vec2 centre =
            b.gameObject().getComponent<hw::RectTransform>()->screenRect().center();
        events.pointerDown(7, centre);
        events.pointerUp(7, centre);
    }
    // Opens the upgrades with the garage's own button and gives them a frame before looking them
    // up. The garage must be open already.
    UpgradesMaster& upgrades(GarageMaster& g) {
        g.gameObject().findChild("Upgrades")->getComponent<hw::Button>()->Click();
        engine->stepFrames(1);
        return *g.gameObject().getComponentInChildren<UpgradesMaster>();
    }
};

TEST_F(RefusalTest, APurchaseBeyondTheCashChargesNothingAndSaysSo) {
    struct Case {
        const char* what;
        bool inDrive;
        std::function<int(RefusalTest&)> buy;  // makes the purchase, returns its price
    } cases[] = {
        {"refuel", true,
         [](RefusalTest& t) {
             t.tc().fuelCurrent = 20.f;
             t.tc().Refuel();
             return t.tc().refillPrice;
         }},
        {"repair", true,
         [](RefusalTest& t) {
             t.tc().healthCurrent = 20.f;
             // The label is shown by hand, so the case needs no drive to a repair station before
             // Pay is clicked.
             t.gm().repairLabel->setActive(true);
             t.gm().repairLabel->findChild("Pay")->getComponent<hw::Button>()->Click();
             return t.tc().repairPrice;
         }},
        {"truck, called", false,
         [](RefusalTest& t) {
             GarageMaster& g = *GarageMaster::instance;
             g.ChangeTruck(1);
             g.BuyTruck();
             return t.dc().trucksData[1].price;
         }},
        {"truck, tapped", false,
         [](RefusalTest& t) {
             GarageMaster& g = *GarageMaster::instance;
             g.ChangeTruck(2);
             // Checked before the tap, so that the notice is known to come from a disabled button.
             EXPECT_FALSE(g.buyButton->interactable);
             t.tap(*g.buyButton);
             return t.dc().trucksData[2].price;
         }},
        {"upgrade, called", true,
         [](RefusalTest& t) {
             UpgradesMaster& um = t.upgrades(*GarageMaster::instance);
             um.BuyUpgrade(1);
             // Index 1 holds the price of the step to level 2; the last test pays it and ends with
             // the engine at 2.
             return um.upgPrices[1];
         }},
        {"upgrade, tapped", false,
         [](RefusalTest& t) {
             UpgradesMaster& um = t.upgrades(*GarageMaster::instance);
             EXPECT_FALSE(um.upgrades[0].buyButton->interactable);
             t.tap(*um.upgrades[0].buyButton);
             return um.upgPrices[1];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts over, so no cash, purchase or notice is left from the one before.
        freshDevice();
        driven();
        if (c.inDrive) {
            startDrive();
            gm().PauseManager();
        } else {
            engine->loadSceneNow("Menu");
            engine->stepFrames(2);
        }
        // The garage is open, over the driving screen or the menu.
        GarageMaster& g = *engine->findObjectOfType<GarageMaster>(true);
        g.gameObject().setActive(true);
        engine->stepFrames(1);
        // Set once the garage is open. Each price in the table has to be above 100, or the case
        // would be a purchase instead of a refusal.
        dc().userCash = 100;
        const int price = c.buy(*this);
        EXPECT_EQ(dc().userCash, 100);
        ASSERT_TRUE(notice()->activeInHierarchy());
        EXPECT_EQ(text("Message"), "NOT ENOUGH CASH");
        EXPECT_EQ(text("Detail"), "$ " + std::to_string(price));
        EXPECT_EQ(&ScreenNotice::instance->transform(),
                  ScreenNotice::instance->transform().parent()->children().back())
            << "drawn over every screen";
        engine->stepFrames(130);  // two seconds of real time, paused or not
        EXPECT_FALSE(notice()->activeInHierarchy());
    }
}

// The tap spends all the cash, so the same tap that buys the level also leaves the button
// disabled. That must not be taken for a refusal.
TEST_F(RefusalTest, ATapOnABuyButtonThatWorksIsNoRefusal) {
    engine->loadSceneNow("Menu");
    engine->stepFrames(2);
    GarageMaster& g = *engine->findObjectOfType<GarageMaster>(true);
    g.gameObject().setActive(true);
    engine->stepFrames(1);
    // Set before the upgrades open, so that the button is enabled when tapped. The price comes
    // from the static loader because no UpgradesMaster has been looked up yet.
    dc().userCash = UpgradesMaster::LoadPrices()[1];  // enough for one level, not the next
    UpgradesMaster& um = upgrades(g);
    tap(*um.upgrades[1].buyButton);
    EXPECT_EQ(dc().userCash, 0);
    EXPECT_EQ(dc().trucksData[0].upgData.engine, 2);
    EXPECT_FALSE(um.upgrades[1].buyButton->interactable);
    EXPECT_FALSE(notice()->activeInHierarchy());
}

}  // namespace
}  // namespace haulway
