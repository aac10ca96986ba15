// Where the game asks for ads: every pause toggle, the restart, the ad and
// video buttons of the pause screen, the truck chosen in the menu's garage,
// and the menu's promo button, which shows once ads are on.
#include <gtest/gtest.h>

#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Button.h"
#include "game/ads/Datamanager.h"
#include "game/ads/InterstitialAdManager.h"
#include "game/ads/RewardedAdManager.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

struct AdWiringTest : testing::DriveFixture {
    void adsOn() {
        // The network answer is forced, so the result doesn't depend on the machine that runs the
        // tests.
        hw::NetworkReachability::Of(*engine).force(true);
        Datamanager::Instance->set_isads(1);
    }
    void click(const std::string& path) {
        // A failed ASSERT leaves this helper and not the calling test, so the test goes on with
        // its next line after a missing button.
        hw::GameObject* o = engine->find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->getComponent<hw::Button>()->Click()) << path;
    }
    int interstitials() { return InterstitialAdManager::Instance()->showCalls(); }
    int videos() { return RewardedAdManager::Instance->showCalls(); }
};

TEST_F(AdWiringTest, TheDrivesControlsAskForTheirAds) {
    driven();
    startDrive();
    adsOn();
    click("HUD/PauseButton");
    EXPECT_EQ(interstitials(), 1);
    click("HUD/PauseScreen/Advert");
    EXPECT_EQ(interstitials(), 2);
    click("HUD/PauseScreen/Video");
    EXPECT_EQ(videos(), 1);
    click("HUD/PauseScreen/Resume");
    EXPECT_EQ(interstitials(), 3) << "resuming asks again";
    click("HUD/PauseButton");
    click("HUD/PauseScreen/Restart");
    // The second pause brings the count to four. Restart and its confirmation add one more between
    // them, which makes five.
    click("HUD/ConfirmDialog/Box/Yes");
    EXPECT_EQ(interstitials(), 5);
    // A few frames let the confirmed restart load the scene, so a stray request from the new drive
    // would show in the count.
    engine->stepFrames(3);
    EXPECT_EQ(engine->sceneName(), "Game");
    EXPECT_EQ(interstitials(), 5) << "the same manager serves the new drive";
}

TEST_F(AdWiringTest, TheMenusGarageAsksForAnAdAndThePromoButtonWaitsForTheSwitch) {
    engine->loadSceneNow("Menu");
    engine->stepFrames(2);
    hw::GameObject* promo = engine->find("Menu/Promo");
    ASSERT_NE(promo, nullptr);
    // Thirty frames with ads off show that the button is really held back and not just late.
    engine->stepFrames(30);
    EXPECT_FALSE(promo->activeSelf());
    adsOn();
    engine->stepFrames(1);
    EXPECT_TRUE(promo->activeSelf());
    // A new career has just the first truck unlocked, so the second is unlocked before the garage
    // opens, for Next and Choose to take.
    dc().trucksData[1].isUnlocked = true;
    click("Menu/Garage");
    engine->stepFrames(1);
    click("Menu/GarageScreen/Next");
    click("Menu/GarageScreen/Choose");
    EXPECT_EQ(interstitials(), 1);
}

}  // namespace
}  // namespace haulway
