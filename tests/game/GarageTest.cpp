// The garage and the upgrade panel in the menu and during a drive.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageMaster.h"
#include "game/garage/UpgradesMaster.h"
#include "game/widgets/MoneyText.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

// Drives the garage and its upgrade panel through the real menu and drive scenes, by clicking
// their buttons or calling the methods behind them. Tests read the outcome from the widgets, the
// shared record behind dc(), the save file and, during a drive, the truck's torque, tank and top
// speed. Two selections are kept apart throughout: selectedTruck is the one on show,
// dc().lastTruck the one driven. A test that edits the record directly must have the screen
// refreshed before it reads the widgets, and one that checks saving restarts the program so that
// values come from the file.
struct GarageTest : testing::DriveFixture {
    // Opens the menu's garage screen.
    GarageMaster& openGarage() {
        engine->loadSceneNow("Menu");
        engine->stepFrames(2);
        hw::GameObject* button = engine->find("Menu/Garage");
        EXPECT_NE(button, nullptr);
        button->getComponent<hw::Button>()->Click();
        engine->stepFrames(1);
        return *GarageMaster::instance;
    }
    // Works on the garage it is given, so the same helper serves the menu's garage and the one in
    // the drive's HUD. The panel is looked up among that garage's children, after the click and a
    // frame have opened it.
    UpgradesMaster& openUpgrades(GarageMaster& g) {
        g.gameObject().findChild("Upgrades")->getComponent<hw::Button>()->Click();
        engine->stepFrames(1);
        return *g.gameObject().getComponentInChildren<UpgradesMaster>();
    }
    // Returns the raw bytes, so two calls can be compared to tell whether anything was written. A
    // file that cannot be opened gives an empty string, which is why the caller first asserts that
    // its baseline is not empty.
    std::string saveFile() const {
        std::ifstream in(folder.path() / DataContainer::FileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string label(const hw::Button& b) {
        return b.gameObject().getComponentInChildren<hw::Text>()->text;
    }
};

TEST_F(GarageTest, BrowsingWrapsToTheFarEndWhateverTheOvershoot) {
    GarageMaster& g = openGarage();
    ASSERT_EQ(dc().trucksData.size(), 5u);
    // Running past an end lands on the opposite end and drops the remainder: 3 + 4 = 7 gives 0,
    // where a modulo of 5 would give 2, and 3 - 6 = -3 gives 4. Each case sets selectedTruck
    // itself, so none depends on the one before.
    struct Case {
        int from, step, to;
    } cases[] = {{4, 1, 0}, {0, -1, 4}, {3, 4, 0}, {3, -6, 4}, {1, 2, 3}};
    for (const Case& c : cases) {
        g.selectedTruck = c.from;
        g.ChangeTruck(c.step);
        EXPECT_EQ(g.selectedTruck, c.to) << c.from << " by " << c.step;
    }
}

TEST_F(GarageTest, ATruckNotOwnedShowsItsPriceAndEqualCashBuysIt) {
    GarageMaster& g = openGarage();
    EXPECT_EQ(g.selectedTruck, 0) << "the garage opens on the driven truck";
    const int price = dc().trucksData[1].price;
    // One short of the price is the largest amount that must still be refused; the second half of
    // the test uses the exact price.
    dc().userCash = price - 1;
    g.ChangeTruck(1);
    EXPECT_EQ(dc().lastTruck, 0) << "showing a truck not owned does not choose it";
    EXPECT_TRUE(g.buyButton->gameObject().activeSelf());
    EXPECT_FALSE(g.goButton->gameObject().activeSelf());
    EXPECT_FALSE(g.buyButton->interactable);
    EXPECT_EQ(label(*g.buyButton), std::to_string(price));
    // Called directly, past the disabled button, to show that the purchase itself checks the cash.
    g.BuyTruck();
    EXPECT_FALSE(dc().trucksData[1].isUnlocked);

    dc().userCash = price;
    // The cash was changed behind the screen's back, so the truck is shown again to bring the buy
    // button up to date.
    g.ShowTruck();
    EXPECT_TRUE(g.buyButton->interactable);
    g.buyButton->Click();
    EXPECT_EQ(dc().userCash, 0);
    EXPECT_TRUE(dc().trucksData[1].isUnlocked);
    EXPECT_EQ(dc().lastTruck, 1) << "a truck bought in the menu is the one to drive";
    EXPECT_FALSE(g.goButton->gameObject().activeSelf());
    EXPECT_TRUE(g.drivenMark->activeSelf());
    EXPECT_EQ(g.speedText->text, "SPEED: 80");
}

TEST_F(GarageTest, APurchaseReachesTheFileAtTheNextSave) {
    GarageMaster& g = openGarage();
    const std::string before = saveFile();
    ASSERT_FALSE(before.empty());
    dc().userCash = 100000;
    g.ChangeTruck(1);
    g.BuyTruck();
    EXPECT_EQ(saveFile(), before) << "buying alone writes nothing";
    g.ChooseTruck();  // choosing writes the file
    EXPECT_NE(saveFile(), before);

    // A restart without a further save: what the record holds now can only have come from the file
    // ChooseTruck wrote.
    startProgram();
    engine->loadSceneNow("Menu");
    engine->stepFrames(1);
    EXPECT_TRUE(dc().trucksData[1].isUnlocked);
    EXPECT_EQ(dc().lastTruck, 1);
}

TEST_F(GarageTest, UpgradeRowsShowLevelPriceAndMax) {
    GarageMaster& g = openGarage();
    UpgradesMaster& um = openUpgrades(g);
    ASSERT_EQ(um.upgPrices.size(), 6u);
    const int top = static_cast<int>(um.upgPrices.size()) - 1;
    // The last index of the price table is also the highest level: with six prices, level 5 reads
    // MAX and has nothing left to buy.
    dc().trucksData[0].upgData.engine = top;
    // The price at index 1 is what a level 1 part pays to reach level 2, so this cash covers
    // exactly one fuel upgrade.
    dc().userCash = um.upgPrices[1];
    um.UpdateInfo();
    const auto& fuel = um.upgrades[0];
    const auto& engineRow = um.upgrades[1];
    EXPECT_EQ(fuel.levelText->text, "LEVEL 1");
    EXPECT_EQ(fuel.priceText->text, std::to_string(um.upgPrices[1]));
    EXPECT_TRUE(fuel.buyButton->interactable) << "equal cash is enough";
    EXPECT_EQ(engineRow.levelText->text, "MAX");
    EXPECT_FALSE(engineRow.buyButton->gameObject().activeSelf());

    fuel.buyButton->Click();
    EXPECT_EQ(dc().userCash, 0);
    EXPECT_EQ(dc().trucksData[0].upgData.fuel, 2);
    EXPECT_EQ(um.upgrades[0].levelText->text, "LEVEL 2");
    // This row was not the one bought; it must be disabled too because the purchase left no cash.
    EXPECT_FALSE(um.upgrades[2].buyButton->interactable) << "rows refreshed against the cash";
    startProgram();
    engine->loadSceneNow("Menu");
    engine->stepFrames(1);
    EXPECT_EQ(dc().trucksData[0].upgData.fuel, 2) << "an upgrade is written at once";
}

TEST_F(GarageTest, NoUpgradeIsSoldForATruckNotOwned) {
    GarageMaster& g = openGarage();
    dc().userCash = 100000;
    g.ChangeTruck(2);
    UpgradesMaster& um = openUpgrades(g);
    EXPECT_TRUE(um.lockedNote->activeSelf());
    EXPECT_EQ(um.truckName->text, dc().trucksData[2].name) << "the panel names the truck shown";
    for (const auto& r : um.upgrades)
        EXPECT_FALSE(r.buyButton->interactable);
    // Bypasses the disabled button: the method must refuse by itself, taking no cash and raising
    // no truck's engine level, neither the shown one's nor the driven one's.
    um.BuyUpgrade(1);
    EXPECT_EQ(dc().userCash, 100000);
    for (const TruckData& t : dc().trucksData)
        EXPECT_EQ(t.upgData.engine, 1);

    g.ChangeTruck(-2);  // back to an owned truck, and the panel shown again
    um.gameObject().setActive(false);
    um.gameObject().setActive(true);
    EXPECT_FALSE(um.lockedNote->activeSelf());
    EXPECT_EQ(um.truckName->text, dc().trucksData[0].name);
    EXPECT_TRUE(um.upgrades[1].buyButton->interactable);
}

TEST_F(GarageTest, AnUpgradeBoughtDuringADriveChangesTorqueAndTankAtOnce) {
    driven();
    startDrive();
    dc().userCash = 100000;
    GarageMaster& g = *engine->find("HUD/GarageScreen")->getComponent<GarageMaster>();
    g.gameObject().setActive(true);
    engine->stepFrames(1);
    UpgradesMaster& um = openUpgrades(g);
    const float base = dc().trucksData[0].accel * 100.f;
    // Read after the last stepped frame, so no fuel burns before the comparison and it can be
    // exact.
    const float fuel = tc().fuelCurrent;
    um.BuyUpgrade(1);
    um.BuyUpgrade(0);
    // Each level adds 5 percent to the base, level 1 included, so level 2 gives 1.10 times the
    // base; the tank likewise goes from 105 to 110.
    EXPECT_FLOAT_EQ(vc().engineTorque, base * 1.1f);
    EXPECT_FLOAT_EQ(tc().fuelMax, 110.f);
    EXPECT_FLOAT_EQ(tc().fuelCurrent, fuel) << "a bigger tank adds empty room";

    // Choosing another owned truck replaces the driven one and leaves the game paused.
    dc().trucksData[1].isUnlocked = true;
    // The truck is unlocked before it is shown, because a truck not owned offers the buy button in
    // place of the go button.
    g.ChangeTruck(1);
    g.goButton->Click();
    EXPECT_EQ(engine->time().timeScale, 0.f);
    EXPECT_FLOAT_EQ(vc().topSpeed, dc().trucksData[1].speed);
    EXPECT_FALSE(g.gameObject().activeSelf());
}

// In the pause garage, browsing never changes the truck driven; an upgrade goes to
// the truck the panel names and reaches the driven truck only when it is that one;
// "DRIVE THIS" alone changes the truck. The menu's garage chooses what it shows.
TEST_F(GarageTest, BrowsingThePauseGarageLeavesTheDrivenTruckAlone) {
    driven();
    engine->loadSceneNow("Menu");
    dc().trucksData[1].isUnlocked = true;
    dc().userCash = 100000;
    startDrive();
    GarageMaster& g = *engine->find("HUD/GarageScreen")->getComponent<GarageMaster>();
    g.gameObject().setActive(true);
    engine->stepFrames(1);
    // Taken at engine level 1, so it already contains that level's factor of 1.05.
    const float torque = vc().engineTorque;
    const float speed = vc().topSpeed;

    g.ChangeTruck(1);  // an owned truck, shown only
    EXPECT_EQ(dc().lastTruck, 0);
    UpgradesMaster& um = openUpgrades(g);
    EXPECT_EQ(um.truckName->text, dc().trucksData[1].name);
    const int price = um.upgPrices[1];
    um.upgrades[1].buyButton->Click();  // ENGINE, for the truck shown
    EXPECT_EQ(dc().userCash, 100000 - price);
    EXPECT_EQ(dc().trucksData[1].upgData.engine, 2);
    EXPECT_EQ(dc().trucksData[0].upgData.engine, 1);
    EXPECT_FLOAT_EQ(vc().engineTorque, torque) << "the driven truck is another one";
    um.gameObject().setActive(false);

    // The panel is hidden while the garage moves on and shown again afterwards, so its rows stand
    // for the truck now on show.
    g.ChangeTruck(-1);  // back to the driven truck: its upgrade reaches the drive at once
    um.gameObject().setActive(true);
    um.upgrades[1].buyButton->Click();
    EXPECT_EQ(dc().trucksData[0].upgData.engine, 2);
    // Dividing by 1.05 takes level 1 out before level 2 goes in; a torque of 3150 would become
    // 3300, not 3465.
    EXPECT_FLOAT_EQ(vc().engineTorque, torque * 1.1f / 1.05f);
    um.gameObject().setActive(false);

    g.ChangeTruck(1);
    // Saved on purpose while the garage shows truck 1 and truck 0 is driven, the moment when the
    // two could be mixed up.
    gm().SaveGame();
    EXPECT_EQ(dc().lastTruck, 0) << "a save keeps the truck driven";
    EXPECT_FLOAT_EQ(vc().topSpeed, speed);
    EXPECT_TRUE(g.goButton->gameObject().activeSelf());
    EXPECT_FALSE(g.drivenMark->activeSelf());
    g.goButton->Click();  // DRIVE THIS
    EXPECT_EQ(dc().lastTruck, 1);
    EXPECT_FLOAT_EQ(vc().topSpeed, dc().trucksData[1].speed);
    EXPECT_FALSE(g.goButton->gameObject().activeSelf()) << "the garage marks the truck driven";
    EXPECT_TRUE(g.drivenMark->activeSelf());

    // The menu's garage too: browsing leaves the truck to drive, DRIVE THIS changes it.
    gm().MenuClick();
    engine->stepFrames(2);
    // The earlier garage belonged to the drive's HUD, so the menu's own is fetched here. It opens
    // on truck 1, the one driven, and one step back reaches truck 0.
    GarageMaster& menu = openGarage();
    EXPECT_TRUE(menu.drivenMark->activeSelf());
    menu.ChangeTruck(-1);
    EXPECT_EQ(dc().lastTruck, 1);
    EXPECT_FALSE(menu.drivenMark->activeSelf());
    menu.goButton->Click();
    EXPECT_EQ(dc().lastTruck, 0);
    EXPECT_TRUE(menu.drivenMark->activeSelf());
    EXPECT_FALSE(menu.goButton->gameObject().activeSelf());
}

TEST_F(GarageTest, TheCashLabelFollowsTheCashWithinAFrame) {
    GarageMaster& g = openGarage();
    hw::Text& cash = *g.gameObject().findChild("Cash")->getComponent<hw::Text>();
    // Zero and a debt are shown as plain numbers, without clamping. Nothing is called on the
    // garage between the change and the check; the single frame alone must update the label.
    for (int amount : {900, 0, -250}) {
        dc().userCash = amount;
        engine->stepFrames(1);
        EXPECT_EQ(cash.text, std::to_string(amount));
    }
}

}  // namespace
}  // namespace haulway
