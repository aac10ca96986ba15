/*
 * Keeps one primary rewarded ad ready and falls back to the other network when it is not. wait()
 * holds until ads are on, then creates and loads the ad if the device is online. A press shows a
 * loaded ad; otherwise it asks the fallback for its video and starts wait() again, so that a later
 * press may find the primary ad loaded. The ad's events only write to the log.
 */
#include "game/ads/RewardedAdManager.h"

#include <charconv>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/Datamanager.h"
#include "game/ads/FallbackRewardedAds.h"
#include "game/ads/ServerDataManager.h"

namespace haulway {

RegisteredInstance<RewardedAdManager> RewardedAdManager::Instance;

namespace {

// The shortest text that reads back to the same number ("10", "2.5").
std::string NumberText(double value) {
    // Shortest form of a double takes at most 24 characters, so 32 leaves room.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is built from the range up to `end`.
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

hw::Routine RewardedAdManager::wait() {
    co_await hw::WaitUntil([] { return Datamanager::AdsOn(); });
    // Offline at this moment, the routine ends without an ad and does not wait for the connection;
    // the next press that finds nothing loaded starts it again.
    if (hw::NetworkReachability::Of(engine()).reachable()) CreateAndLoadRewardedAd();
}

void RewardedAdManager::CreateAndLoadRewardedAd() {
    const ServerDataManager* ids = ServerDataManager::Instance.get();
    // Assigning the new ad destroys the one held before, together with its subscriptions. Without
    // a ServerDataManager the identifier is empty.
    rewardedAd = std::make_unique<hw::ads::RewardedAd>(hw::ads::AdService::Of(engine()),
                                                       ids ? ids->PrimaryVideoId : "");
    // The handlers are attached before LoadAd, so no event of the load can come ahead of them.
    // They capture nothing and so do not depend on this manager's lifetime.
    rewardedAd->OnAdLoaded.subscribe(
        [] { hw::Log::Info("HandleRewardedAdLoaded event received"); });
    rewardedAd->OnAdOpening.subscribe(
        [] { hw::Log::Info("HandleRewardedAdOpening event received"); });
    rewardedAd->OnAdFailedToShow.subscribe([](const std::string& message) {
        hw::Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    });
    rewardedAd->OnUserEarnedReward.subscribe([](const hw::ads::Reward& reward) {
        hw::Log::Info("HandleRewardedAdRewarded event received for " + NumberText(reward.Amount) +
                      " " + reward.Type);
    });
    rewardedAd->OnAdClosed.subscribe(
        [] { hw::Log::Info("HandleRewardedAdClosed event received"); });
    rewardedAd->LoadAd(hw::ads::AdRequest::Builder().Build());
}

void RewardedAdManager::ShowRewardAdd() {
    if (!Datamanager::AdsCondition(engine())) return;
    // Counts each press that passes the condition, also one for which no video is ready.
    ++showCalls_;
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        // Showing does not request the next ad; that is left to a press that finds none loaded.
        return;
    }
    if (FallbackRewardedAds* fallback = FallbackRewardedAds::Instance())
        fallback->ShowRewardedVideo();
    StartRoutine(wait());
}

const hw::ExposedType& RewardedAdManager::Exposed() {
    static const auto table =
        hw::Exposure<RewardedAdManager>("RewardedAdManager")
            .property("showCalls", [](const RewardedAdManager& m) { return m.showCalls(); })
            .property(
                "loaded",
                [](const RewardedAdManager& m) { return m.rewardedAd && m.rewardedAd->IsLoaded(); })
            .operation("ShowRewardAdd", &RewardedAdManager::ShowRewardAdd);
    return table;
}

}  // namespace haulway
