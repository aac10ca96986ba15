// The stand-in ad networks: filling from the setting, the events a phone SDK
// raises, the full-screen test advertisement with its close control, shows
// that end by themselves headless, rewards, and the fallback network's
// placements and listener.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "engine/ads/FallbackAds.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace hw::ads {
namespace {

// Gives each test a fresh engine and one list of events. The service is looked up from the engine,
// so the engine must be declared first, and ads made by the helpers capture this fixture, so they
// stay local to a test body.
struct AdNetworkTest : ::testing::Test {
    Engine engine;
    AdService& ads = AdService::Of(engine);
    std::vector<std::string> events;

    // Turns seconds into frames at sixty to the second. Adding a half before the cast rounds to
    // the nearest frame, so 2.9 gives 174 even if the product falls a hair short.
    void seconds(double s) { engine.stepFrames(static_cast<int>(s * 60.0 + 0.5)); }
    GameObject* screen() { return engine.find(TestAdvertScreen::RootName); }
    // Presses the close control by its path under the screen's root. It gives false when no
    // advertisement is up, so a true result also proves that the screen was there.
    bool clickClose() {
        GameObject* close = engine.find(std::string(TestAdvertScreen::RootName) + "/Close");
        return close && close->getComponent<Button>()->Click();
    }
    std::unique_ptr<InterstitialAd> interstitial(const std::string& unit = "unit-1") {
        auto ad = std::make_unique<InterstitialAd>(ads, unit);
        ad->OnAdLoaded.subscribe([this] { events.push_back("loaded"); });
        ad->OnAdFailedToLoad.subscribe(
            [this](const std::string& m) { events.push_back("failed: " + m); });
        ad->OnAdOpening.subscribe([this] { events.push_back("opening"); });
        ad->OnAdClosed.subscribe([this] { events.push_back("closed"); });
        return ad;
    }
    std::unique_ptr<RewardedAd> rewarded() {
        auto ad = std::make_unique<RewardedAd>(ads, "video-1");
        ad->OnAdLoaded.subscribe([this] { events.push_back("loaded"); });
        ad->OnAdOpening.subscribe([this] { events.push_back("opening"); });
        ad->OnAdFailedToShow.subscribe(
            [this](const std::string& m) { events.push_back("failed to show: " + m); });
        ad->OnUserEarnedReward.subscribe([this](const Reward& r) {
            events.push_back("reward " + std::to_string(static_cast<int>(r.Amount)) + " " + r.Type);
        });
        ad->OnAdClosed.subscribe([this] { events.push_back("closed"); });
        return ad;
    }
};

TEST_F(AdNetworkTest, ALoadIsFilledAsTheSettingSaysInRealTimeEvenWithTheClockStopped) {
    struct Case {
        AdFill fill;
        std::string unit;
        double after;  // seconds until it settles
        std::string event;
    };
    // Scaled time stands still, so the two-second fill below can come only if the network counts
    // real time.
    engine.time().timeScale = 0.f;
    for (const Case& c :
         {Case{AdFill::Always(), "u", 0.0, "loaded"},
          Case{AdFill::Never(), "u", 0.0, "failed: no fill"},
          Case{AdFill::After(2.0), "u", 2.0, "loaded"},
          Case{AdFill::Always(), "", 0.0, "failed: invalid ad unit: the identifier is empty"}}) {
        ads.settings().primaryFill = c.fill;
        events.clear();
        auto ad = interstitial(c.unit);
        ad->LoadAd(AdRequest::Builder().Build());
        EXPECT_TRUE(events.empty()) << "nothing is raised within the call";
        if (c.after > 0) {
            seconds(c.after - 0.5);
            EXPECT_TRUE(events.empty()) << c.event;
            seconds(0.5);
        }
        // Events are raised from a later frame and not inside LoadAd, so even an immediate answer
        // needs one step.
        engine.stepFrames(1);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(ad->IsLoaded(), c.event == "loaded");
    }
    // The four cases share one service, so its record adds up: a load with an empty unit still
    // counts as requested, and then as failed beside the one without fill.
    EXPECT_EQ(ads.record().primaryInterstitial.requested, 4);
    EXPECT_EQ(ads.record().primaryInterstitial.loaded, 2);
    EXPECT_EQ(ads.record().primaryInterstitial.failedToLoad, 2);
}

TEST_F(AdNetworkTest, AShownInterstitialPutsUpTheTestAdvertisementUntilItsCloseControl) {
    ads.setEndsBySelf(false);
    auto ad = interstitial();
    ad->LoadAd({});
    engine.stepFrames(1);
    ad->Show();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->survivesSceneLoads());
    engine.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
    seconds(10);
    EXPECT_NE(screen(), nullptr) << "with a window it waits for the player";
    EXPECT_TRUE(clickClose());
    engine.stepFrames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(events.back(), "closed");
    // The ad was used up by its first show, so this second call must put nothing up and leave the
    // shown count at 1.
    ad->Show();
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.record().primaryInterstitial.shown, 1);
    EXPECT_EQ(ads.record().primaryInterstitial.closed, 1);
}

TEST_F(AdNetworkTest, HeadlessAShowEndsByItselfAfterItsTimeAndADroppedAdRaisesNothing) {
    ads.settings().showSeconds = 3.0;
    engine.time().timeScale = 0.f;
    auto ad = interstitial();
    ad->LoadAd({});
    engine.stepFrames(1);
    ad->Show();
    // 174 frames leave the show just short of its three seconds; 12 more carry it to 3.1.
    seconds(2.9);
    EXPECT_TRUE(ads.showing());
    seconds(0.2);
    EXPECT_FALSE(ads.showing());
    engine.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));

    events.clear();
    auto dropped = interstitial();
    dropped->LoadAd({});
    // Dropped between the request and the frame that would answer it, so the pending event must be
    // discarded with the ad.
    dropped.reset();
    engine.stepFrames(2);
    EXPECT_TRUE(events.empty());
    auto gone = interstitial();
    gone->LoadAd({});
    engine.stepFrames(1);
    gone->Show();
    // Here the drop falls after Show but before the frame that would raise the opening, so only
    // the loaded event is left in the list.
    gone.reset();
    engine.stepFrames(1);
    EXPECT_FALSE(ads.showing()) << "the advertisement of a dropped ad goes with it";
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, ARewardIsEarnedOnlyByAVideoWatchedToItsEnd) {
    ads.setEndsBySelf(false);
    ads.settings().reward = {10.0, "coins"};
    auto watched = rewarded();
    watched->Show();
    engine.stepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed to show: the ad is not loaded"});
    watched->LoadAd({});
    engine.stepFrames(1);
    events.clear();
    watched->Show();
    // showSeconds is left at its default here, and the expectations need it to lie between the one
    // second of the skipped video below and these 3.1.
    seconds(3.1);
    EXPECT_TRUE(clickClose());
    engine.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward 10 coins", "closed"}));

    events.clear();
    auto skipped = rewarded();
    skipped->LoadAd({});
    engine.stepFrames(1);
    skipped->Show();
    auto other = rewarded();
    // Requested after the first video's Show, so in the coming frame that video's opening is
    // listed before this ad's loaded event.
    other->LoadAd({});
    engine.stepFrames(1);
    other->Show();
    seconds(1);
    EXPECT_TRUE(clickClose());
    engine.stepFrames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded", "opening", "loaded",
                                        "failed to show: another ad is on screen", "closed"}));
    EXPECT_EQ(ads.record().primaryRewarded.rewarded, 1);
}

// Records the fallback network's events.
struct Listener : FallbackAdsListener {
    std::vector<std::string>& out;
    explicit Listener(std::vector<std::string>& o) : out(o) {}
    void OnPlacementReady(const std::string& id) override { out.push_back("ready " + id); }
    void OnAdsError(const std::string& m) override { out.push_back("error " + m); }
    void OnShowStarted(const std::string& id) override { out.push_back("started " + id); }
    void OnShowFinished(const std::string& id, ShowResult r) override {
        // Indexed by the value of the result, so the order must match ShowResult: 0 failed, 1
        // skipped, 2 finished.
        const char* names[] = {"failed", "skipped", "finished"};
        out.push_back(std::string(names[static_cast<int>(r)]) + " " + id);
    }
};

TEST_F(AdNetworkTest, TheFallbackNetworkFillsItsPlacementsAndTellsItsListener) {
    ads.setEndsBySelf(false);
    ads.settings().fallbackFill = AdFill::After(1.0);
    FallbackAds& fallback = ads.fallback();
    Listener listener(events);
    fallback.AddListener(listener);
    EXPECT_FALSE(fallback.IsReady("p")) << "not before initialisation";
    // An empty game identifier is refused through the listener on a later frame, and a second
    // Initialize with a real one still works.
    fallback.Initialize("", true);
    engine.stepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"error initialization failed: no game identifier"});
    events.clear();
    fallback.Initialize("game-1", true);
    // No placement list is given: p is known to the network by being asked for, and its fill is
    // reported a second later.
    EXPECT_FALSE(fallback.IsReady("p"));
    seconds(1.1);
    EXPECT_TRUE(fallback.IsReady("p"));
    EXPECT_EQ(events, std::vector<std::string>{"ready p"});

    fallback.Show("p");
    EXPECT_FALSE(fallback.IsReady("p"));
    fallback.Show("q");  // another is on screen
    // Long enough for p to run to its end and also for q, first named by the refused show, to
    // fill; hence ready q comes before finished p.
    seconds(3.5);
    EXPECT_TRUE(clickClose());  // after its time: finished
    engine.stepFrames(1);
    fallback.Show("p");  // refilling takes another second
    engine.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"ready p", "started p", "failed q", "ready q",
                                                "finished p", "failed p"}));
    seconds(1.1);
    events.clear();
    fallback.Show("p");
    seconds(1);
    EXPECT_TRUE(clickClose());  // too early: skipped
    engine.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"started p", "skipped p"}));

    events.clear();
    {
        std::vector<std::string> lost;
        Listener gone(lost);
        // Goes out of scope without being removed, so the network has to forget it by itself. Its
        // list is declared first and so outlives it.
        fallback.AddListener(gone);
    }
    fallback.RemoveListener(listener);
    seconds(1.1);
    fallback.IsReady("p");
    engine.stepFrames(1);
    EXPECT_TRUE(events.empty()) << "removed and destroyed listeners hear nothing";
    EXPECT_EQ(ads.record().fallbackPlacements["p"].finished, 1);
    EXPECT_EQ(ads.record().fallbackPlacements["p"].skipped, 1);
    EXPECT_EQ(ads.record().fallbackPlacements["q"].failed, 1);
}

TEST_F(AdNetworkTest, ScreenListenersHearTheAdvertisementComeAndGoWhileTheirOwnerLives) {
    ads.settings().showSeconds = 1.0;
    GameObject& owner = engine.createObject("Owner");
    Component& c = owner.addComponent<Behaviour>();
    ads.addScreenListener(
        c, [this] { events.push_back("up"); }, [this] { events.push_back("down"); });
    auto ad = interstitial();
    ad->LoadAd({});
    engine.stepFrames(1);
    events.clear();
    ad->Show();
    EXPECT_EQ(events, std::vector<std::string>{"up"}) << "at once, as the screen comes up";
    seconds(1.1);
    // Screen listeners are told before the ad's own events: up comes inside Show, one step ahead
    // of opening, and down comes ahead of closed.
    EXPECT_EQ(events, (std::vector<std::string>{"up", "opening", "down", "closed"}));
    engine.destroyImmediate(owner);
    events.clear();
    // The same ad object can be loaded again after a show, and with the owner gone neither up nor
    // down is heard.
    ad->LoadAd({});
    engine.stepFrames(1);
    ad->Show();
    seconds(1.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

}  // namespace
}  // namespace hw::ads
