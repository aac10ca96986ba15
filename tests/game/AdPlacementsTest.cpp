// The ad placements on the stand-in networks: nothing before the ads switch
// turns on, the primary network first with the fallback behind it, rewarded
// videos that grant nothing, the promo link, and the clock stopped around an
// advertisement.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/ads/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/AdTimerShow.h"
#include "game/ads/Datamanager.h"
#include "game/ads/Deployment.h"
#include "game/ads/FallbackInterstitialAds.h"
#include "game/ads/FallbackRewardedAds.h"
#include "game/ads/InterstitialAdManager.h"
#include "game/ads/Monetization.h"
#include "game/ads/PromoLinkManager.h"
#include "game/ads/RewardedAdManager.h"
#include "game/ads/ServerDataManager.h"
#include "game/base/ClockReasons.h"
#include "tests/support/ExposedFields.h"
#include "tests/support/TempFolder.h"

namespace haulway {
namespace {

using hw::ads::AdFill;

// Each test begins with the "Ads" scene loaded, the network forced on, the ads switch off and one
// frame already run.
struct AdPlacementsTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it: the engine's platform is built
    // on this folder's path.
    testing::TempFolder folder;
    std::unique_ptr<hw::Engine> engine;
    hw::LogCapture log;
    Deployment deployment;

    // Every id is different, so a record or log line shows which network and which placement was
    // used. An advertisement lasts 3 seconds, which is why the tests wait 3.1 to see one closed.
    void SetUp() override {
        deployment.identity.PrimaryIntId = "int-1";
        deployment.identity.PrimaryVideoId = "video-1";
        deployment.identity.FallbackAppID = "game-1";
        deployment.identity.FallbackIntID = "fint-1";
        deployment.identity.FallbackVideoID = "fvideo-1";
        deployment.promoUrl = "https://promo.example/haulway?from=menu";
        deployment.adNetworks.showSeconds = 3.0;
        start();
    }
    // Also called again by a test that changes the deployment, since the new values only take
    // effect in a newly built engine and scene.
    void start() {
        // The old engine goes first. Assigning the new one directly would build it while the old
        // one still existed, and the managers are reached through static instances.
        engine.reset();
        engine = std::make_unique<hw::Engine>();
        engine->addSystem(std::make_unique<hw::Platform>(folder.path()));
        RegisterMonetization(*engine, deployment);
        // Forced before the scene is built, so the result doesn't depend on the connection of the
        // machine running the tests.
        network(true);
        // The builder runs on each load of "Ads", so loading the scene again inside a test makes a
        // fresh set of scene objects from the same deployment.
        engine->registerScene("Ads", [this](hw::Engine& e) {
            BuildMonetization(e, deployment);
            BuildPromoButton(hw::UiBuilder::CreateCanvas(e, "Menu"));
        });
        engine->loadSceneNow("Ads");
        engine->stepFrames(1);
    }
    void network(bool on) { hw::NetworkReachability::Of(*engine).force(on); }
    // This only sets the switch. The requests and the promo button follow in a later frame, so
    // step the engine before checking them.
    void adsOn() { Datamanager::Instance->set_isads(1); }
    // Converts to frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 3.1 s is 186
    // frames even if the product falls just under; that is 6 more than an advertisement's 180.
    void seconds(double s) { engine->stepFrames(static_cast<int>(s * 60 + 0.5)); }
    hw::ads::AdService& service() { return hw::ads::AdService::Of(*engine); }
    hw::ads::AdRecord& record() { return service().record(); }
    InterstitialAdManager& interstitials() { return *InterstitialAdManager::Instance(); }
    // Looked up on every call, because a scene load replaces this manager and a stored reference
    // would go stale.
    RewardedAdManager& videos() { return *RewardedAdManager::Instance; }
    bool promoShown() { return engine->find("Menu/Promo")->activeSelf(); }
};

// The server data starts with the deployment's identity, and the console reaches each of
// its twelve texts by its name.
TEST_F(AdPlacementsTest, TheServerDataHoldsTheDeploymentsIdentityEachTextByItsName) {
    // Each text gets its own name as part of its value, so two swapped fields would make the
    // comparison below fail.
    for (const AdIdentity::Text& t : AdIdentity::AdIds())
        deployment.identity.*t.member = std::string("deployed ") + t.name;
    for (const AdIdentity::Text& t : AdIdentity::App())
        deployment.identity.*t.member = std::string("deployed ") + t.name;
    start();
    ServerDataManager& server = *ServerDataManager::Instance;
    EXPECT_EQ(server.identity(), deployment.identity);
    // Returns a closure that reads the live field when called. Converting the text to Json here
    // would keep the value from before the set.
    auto read = [](const std::string& text) { return [&text] { return hw::Json(text); }; };
    // The twelve values differ, so a name tied to another text's field would not read back its own
    // number.
    testing::ExpectSetByNameReadsBack(ServerDataManager::Exposed(), &server,
                                      {{"PrimaryAppId", "1", read(server.PrimaryAppId)},
                                       {"PrimaryIntId", "2", read(server.PrimaryIntId)},
                                       {"PrimaryVideoId", "3", read(server.PrimaryVideoId)},
                                       {"PrimaryBnrId", "4", read(server.PrimaryBnrId)},
                                       {"PrimaryNativeId", "5", read(server.PrimaryNativeId)},
                                       {"PrimaryOpenAppId", "6", read(server.PrimaryOpenAppId)},
                                       {"FallbackAppID", "7", read(server.FallbackAppID)},
                                       {"FallbackIntID", "8", read(server.FallbackIntID)},
                                       {"FallbackVideoID", "9", read(server.FallbackVideoID)},
                                       {"GameName", "10", read(server.GameName)},
                                       {"PkgName", "11", read(server.PkgName)},
                                       {"TokenNum", "12", read(server.TokenNum)}});
}

TEST_F(AdPlacementsTest, NothingIsRequestedWhileTheSwitchIsOffAndAllOfItAsItTurnsOn) {
    seconds(5);
    // With the switch off these calls must leave no trace: no request, no advertisement on screen,
    // and not even a step in the show counters.
    interstitials().ShowAd();
    videos().ShowRewardAdd();
    PromoLinkManager::Instance->ShowPromoLink();
    EXPECT_EQ(record().primaryInterstitial.requested, 0);
    EXPECT_EQ(record().primaryRewarded.requested, 0);
    EXPECT_EQ(record().fallbackInitializations, 0);
    EXPECT_EQ(interstitials().showCalls() + videos().showCalls(), 0);
    EXPECT_FALSE(promoShown());
    EXPECT_FALSE(service().showing());

    adsOn();
    engine->stepFrames(1);
    EXPECT_TRUE(promoShown());
    EXPECT_EQ(record().primaryInterstitial.requested, 1);
    EXPECT_EQ(record().primaryInterstitial.unit, "int-1");
    EXPECT_EQ(record().primaryRewarded.requested, 1);
    EXPECT_EQ(record().primaryRewarded.unit, "video-1");
    EXPECT_TRUE(record().fallbackInitialized);
    EXPECT_EQ(record().fallbackGameId, "game-1");
    // A request is answered after it is made, so the loaded messages are looked for one frame
    // later than the requests.
    engine->stepFrames(1);
    EXPECT_TRUE(log.contains("HandleAdLoaded event received"));
    EXPECT_TRUE(log.contains("HandleRewardedAdLoaded event received"));
}

TEST_F(AdPlacementsTest, OfflineAsTheSwitchTurnsOnOnlyThePromoButtonsShowUntilAShowFallsBack) {
    // Offline has to come before the switch. The requests belong to the moment it turns on, and
    // the network's return does not make up for them.
    network(false);
    adsOn();
    seconds(2);
    EXPECT_TRUE(promoShown());
    EXPECT_EQ(record().primaryInterstitial.requested, 0);
    EXPECT_EQ(record().fallbackInitializations, 0);
    network(true);
    seconds(5);
    EXPECT_EQ(record().primaryInterstitial.requested, 0) << "nothing is re-requested by itself";
    // Nothing was ever loaded and the fallback was never initialized, so this show puts up no
    // advertisement. It does send the first request, which the next frame completes for the second
    // show.
    interstitials().ShowAd();
    EXPECT_TRUE(log.contains("Interstitial ad not ready at the moment! Please try again later!"));
    EXPECT_EQ(record().primaryInterstitial.requested, 1);
    engine->stepFrames(1);
    interstitials().ShowAd();
    // A count of one shows that the first, unready call did not reach the primary's show.
    EXPECT_EQ(log.count("AdShow"), 1);
    EXPECT_TRUE(service().showing());
}

TEST_F(AdPlacementsTest, APrimaryWithNothingLoadedFallsBackOnceAndAShownOneIsNotRequestedAgain) {
    // Set before the switch, so that the very first request already fails to fill.
    service().settings().primaryFill = AdFill::Never();
    adsOn();
    seconds(1);
    EXPECT_TRUE(log.contains("faild to Load"));
    interstitials().ShowAd();
    EXPECT_TRUE(log.contains("Showing the fallback interstitial fint-1"));
    EXPECT_EQ(record().fallbackPlacements["fint-1"].shown, 1);
    // The running count is 1 from the switch and 1 from the show that found nothing. The request
    // by hand below makes 3, and the show after the used-up advertisement makes 4.
    EXPECT_EQ(record().primaryInterstitial.requested, 2);
    seconds(3.1);
    EXPECT_FALSE(service().showing());

    // A primary that fills: shown once, then the next show falls back and requests anew.
    service().settings().primaryFill = AdFill::Always();
    // Asked for by hand, because the earlier requests were made while the primary never filled.
    interstitials().RequestInterstitial();
    engine->stepFrames(1);
    // Cleared so that the "AdShow" counts below start from this show.
    log.clear();
    interstitials().ShowAd();
    EXPECT_EQ(log.count("AdShow"), 1);
    seconds(3.1);
    EXPECT_TRUE(log.contains("HandleAdOpened event received"));
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    seconds(10);
    EXPECT_EQ(record().primaryInterstitial.requested, 3) << "nothing after a show or a close";
    // The primary's advertisement is used up, so the fallback shows for the second time while
    // request 4 loads behind it.
    interstitials().ShowAd();
    EXPECT_EQ(record().primaryInterstitial.requested, 4);
    EXPECT_EQ(record().fallbackPlacements["fint-1"].shown, 2);
    seconds(3.1);
    // The advertisement loaded by request 4 is ready now, so the primary shows again and the
    // fallback's count stays at 2.
    interstitials().ShowAd();
    EXPECT_EQ(log.count("AdShow"), 2);
    EXPECT_EQ(record().primaryInterstitial.shown, 2);
}

TEST_F(AdPlacementsTest, ARewardedVideoIsOnlyLoggedAndAFallbackRestartsTheLoad) {
    adsOn();
    engine->stepFrames(2);
    // A copy of the stored settings, not a reference, so that comparing it after the video can
    // reveal a change. Equal values mean that the logged 10 coins were not stored there.
    const auto before = hw::Platform::Of(*engine).settings().values();
    videos().ShowRewardAdd();
    seconds(3.1);
    engine->stepFrames(1);
    EXPECT_TRUE(log.contains("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(log.contains("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_TRUE(log.contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(hw::Platform::Of(*engine).settings().values(), before);

    videos().ShowRewardAdd();  // the shown one is used up: the fallback's, and a new load
    EXPECT_EQ(record().fallbackPlacements["fvideo-1"].shown, 1);
    EXPECT_EQ(record().primaryRewarded.requested, 2);
    seconds(3.1);
    engine->stepFrames(1);
    EXPECT_EQ(record().fallbackPlacements["fvideo-1"].finished, 1);
    // Both shows count, whichever network supplied the video.
    EXPECT_EQ(videos().showCalls(), 2);
}

TEST_F(AdPlacementsTest, AFallbackShowThatFailsIsAWarningAndOfflineShowsDoNothing) {
    adsOn();
    engine->stepFrames(2);
    interstitials().ShowAd();
    ASSERT_TRUE(service().showing());
    // Called directly, since the fallback must meet the advertisement already on screen. The
    // failure ends as a logged warning.
    FallbackInterstitialAds::Instance()->ShowInterstitialAd();  // another ad is on screen
    engine->stepFrames(1);
    EXPECT_TRUE(log.contains("The ad did not finish due to an error."));
    // Lets the first advertisement finish; otherwise the last check would find it still showing.
    seconds(3.1);

    network(false);
    // Taken after going offline and before the calls, so any increase must come from a show that
    // went ahead without a network.
    const int shows = interstitials().showCalls() + videos().showCalls();
    interstitials().ShowAd();
    videos().ShowRewardAdd();
    FallbackRewardedAds::Instance()->ShowRewardedVideo();
    EXPECT_EQ(interstitials().showCalls() + videos().showCalls(), shows);
    EXPECT_FALSE(service().showing());
}

TEST_F(AdPlacementsTest, PauseOnTwiceThenPauseOffLeavesThePauseAndAnAdvertisementStopsTheClock) {
    AdTimerShow& timer = *AdTimerShow::Instance;
    auto& audio = hw::AudioSystem::Of(*engine);
    hw::Clock& clock = engine->clock();
    // A reference, so that each check reads the present scale.
    const float& scale = engine->time().timeScale;
    struct Case {
        bool paused;  // by the player, before the first PauseOn
        int pauses;
        float after;
    };
    // One PauseOn is undone by PauseOff. After two, or after the player's own pause, PauseOff
    // drops the advertisement's hold but time stays at 0 under the Pause reason.
    for (Case c : {Case{false, 1, 1.f}, Case{false, 2, 0.f}, Case{true, 1, 0.f}}) {
        SCOPED_TRACE(::testing::Message() << "paused " << c.paused << " x" << c.pauses);
        // The previous case may have left the clock paused, which would turn an unpaused case into
        // a paused one.
        clock.releaseAll();
        if (c.paused) clock.stop(ClockReason::Pause);
        for (int i = 0; i < c.pauses; ++i)
            timer.PauseOn();
        EXPECT_EQ(scale, 0.f);
        EXPECT_TRUE(clock.holds(ClockReason::Advertisement));
        EXPECT_EQ(audio.volume(), 0.f);
        timer.PauseOff();
        EXPECT_EQ(scale, c.after);
        EXPECT_FALSE(clock.holds(ClockReason::Advertisement));
        // What stays stopped is a pause, which the player's resume lifts.
        EXPECT_EQ(clock.holds(ClockReason::Pause), c.after == 0.f);
        EXPECT_EQ(audio.volume(), 1.f);
        EXPECT_FALSE(timer.isPause);
    }

    adsOn();
    engine->stepFrames(2);
    // The last case ends paused. Without this release the scale could not return to 1 when the
    // advertisement closes.
    clock.releaseAll();
    interstitials().ShowAd();
    EXPECT_EQ(scale, 0.f) << "the game stands still under the advertisement";
    EXPECT_EQ(audio.volume(), 0.f);
    seconds(3.1);
    EXPECT_EQ(scale, 1.f);
    EXPECT_EQ(audio.volume(), 1.f);
}

// An advertisement up as a scene changes holds the new scene's clock as well; what the
// game stops or releases meanwhile (a drive that starts, one that stops for a screen) is
// what the clock has when the advertisement closes.
TEST_F(AdPlacementsTest, AnAdvertisementHoldsTheNextScenesClockAndTheGamesSettingWaitsForIt) {
    adsOn();
    engine->stepFrames(2);
    hw::Clock& clock = engine->clock();
    const float& scale = engine->time().timeScale;
    auto& audio = hw::AudioSystem::Of(*engine);
    auto set = [&](bool paused) {
        if (paused)
            clock.stop(ClockReason::Pause);
        else
            clock.release(ClockReason::Pause);
    };
    // In the first round the game releases its pause under the advertisement, in the second it
    // keeps it. The scale must stay 0 in both until the advertisement closes, then become 1 or 0.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        // Stopped beforehand, so that the clock holds two separate reasons when the scene changes.
        clock.stop(ClockReason::Pause);
        interstitials().ShowAd();
        ASSERT_TRUE(service().showing());
        engine->loadSceneNow("Ads");
        EXPECT_TRUE(AdTimerShow::Instance->holding());
        // Comparing the whole list also shows that the advertisement's hold is there once, not
        // once for each scene's timer.
        EXPECT_EQ(clock.reasons(), (std::vector<std::string>{"pause", "advertisement"}))
            << "the old scene's timer let go and the new one took over";
        EXPECT_EQ(audio.volume(), 0.f);
        set(paused);
        EXPECT_EQ(scale, 0.f) << "not while the advertisement is up";
        seconds(1);
        EXPECT_EQ(scale, 0.f);
        // Together with the second above this makes 3.1 s, just past the advertisement's end.
        seconds(2.1);
        ASSERT_FALSE(service().showing());
        EXPECT_EQ(scale, paused ? 0.f : 1.f);
        EXPECT_EQ(audio.volume(), 1.f);
        EXPECT_FALSE(AdTimerShow::Instance->holding());
        set(!paused);
        EXPECT_EQ(scale, paused ? 1.f : 0.f) << "with none up it is set at once";
        seconds(1);
    }
}

TEST_F(AdPlacementsTest, TheCountdownStartsAgainAtItsEndAndOnlyWhenSwitchedOn) {
    AdTimerShow& timer = *AdTimerShow::Instance;
    EXPECT_EQ(timer.timer_val, 240.f);
    // Ten seconds with the countdown off must leave the starting value untouched.
    seconds(10);
    EXPECT_EQ(timer.timer_val, 240.f);
    timer.timer = 2.f;
    timer.show_on_timer = true;
    timer.ShowNow();
    seconds(1.5);
    EXPECT_NEAR(timer.timer_val, 0.5f, 0.02f);
    // 2.1 s have now run in total: the 2 s countdown reached its end, started again and lost
    // another 0.1 s. The tolerance of 0.02 is a little more than one frame, 1/60 s.
    seconds(0.6);
    EXPECT_NEAR(timer.timer_val, 1.9f, 0.02f) << "back to 2 s at its end, 0.1 s ago";
}

TEST_F(AdPlacementsTest, ThePromoLinkOpensItsAddressAsOneArgumentOnlyWhileAdsAreOn) {
    const auto logFile = folder / "opened.txt";
    const auto opener = folder / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> " << logFile.string()
                          << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    PromoLinkManager& promo = *PromoLinkManager::Instance;
    promo.opener = opener.string();
    EXPECT_EQ(promo.url, "https://promo.example/haulway?from=menu");
    // Invokes the handler while ads are off. Nothing may be opened, which the comparison with a
    // single line at the end confirms.
    engine->find("Menu/Promo")->getComponent<hw::Button>()->onClick.invoke();
    adsOn();
    engine->stepFrames(1);
    promo.url = "javascript:alert(1)";
    engine->find("Menu/Promo")->getComponent<hw::Button>()->Click();
    EXPECT_TRUE(log.contains("not an http or https address"));
    // The space, the semicolon and the $( ) would each mean something to a shell, so the address
    // arrives unchanged only if no shell reads it on the way.
    promo.url = "https://promo.example/a b;$(touch pwned)";
    engine->find("Menu/Promo")->getComponent<hw::Button>()->Click();
    // The opener runs on its own, so its file is awaited for up to 500 * 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(logFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before printf writes to it, so a short extra wait lets the line
    // arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::stringstream opened;
    opened << std::ifstream(logFile).rdbuf();
    // Exactly one line: neither the click with ads off nor the refused address reached the opener.
    EXPECT_EQ(opened.str(), "1|https://promo.example/a b;$(touch pwned)\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(AdPlacementsTest, TheInterstitialAndFallbackManagersSurviveSceneLoadsTheOthersAreReplaced) {
    adsOn();
    engine->stepFrames(2);
    InterstitialAdManager* first = InterstitialAdManager::Instance();
    FallbackRewardedAds* listener = FallbackRewardedAds::Instance();
    // Kept only to compare addresses. The scene load replaces this manager, so the pointer must
    // not be followed afterwards.
    RewardedAdManager* videosBefore = RewardedAdManager::Instance.get();
    engine->loadSceneNow("Ads");
    engine->stepFrames(2);
    EXPECT_EQ(InterstitialAdManager::Instance(), first);
    EXPECT_EQ(FallbackRewardedAds::Instance(), listener);
    EXPECT_NE(RewardedAdManager::Instance.get(), videosBefore);
    EXPECT_EQ(engine->findObjectsOfType<InterstitialAdManager>(true).size(), 1u);
    EXPECT_EQ(Datamanager::Instance->isads(), 1) << "the switch holds across scenes";
    // One request came from the first scene's manager and one from its replacement, which found
    // the switch already on.
    EXPECT_EQ(record().primaryRewarded.requested, 2) << "the new scene's manager loads its own";

    // A second one made by hand destroys its own object at the end of the frame.
    engine->createObject("Extra").addComponent<InterstitialAdManager>();
    engine->stepFrames(1);
    EXPECT_EQ(engine->find("Extra"), nullptr);
    EXPECT_EQ(InterstitialAdManager::Instance(), first);
}

}  // namespace
}  // namespace haulway
