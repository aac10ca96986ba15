/*
 * Loads and shows one rewarded video. Unlike a silent refusal, each failed Show is counted and
 * reported through OnAdFailedToShow. The reward and the close reach the game through separate
 * callbacks handed to the service, so closing alone grants nothing.
 */
#include "engine/ads/RewardedAd.h"

#include "engine/ads/AdService.h"

namespace hw::ads {

RewardedAd::RewardedAd(AdService& service, std::string adUnitId)
    : PrimaryAd(service, std::move(adUnitId), &AdRecord::primaryRewarded) {}

void RewardedAd::LoadAd(const AdRequest&) {
    load([this] { OnAdLoaded.raise(); },
         [this](const std::string& message) { OnAdFailedToLoad.raise(message); });
}

void RewardedAd::Show() {
    auto failToShow = [this](std::string message) {
        ++counts().failedToShow;
        raise([this, message] { OnAdFailedToShow.raise(message); });
    };
    if (!IsLoaded()) {
        // Used persists until the next LoadAd, which is how a second Show gets its own message.
        failToShow(state_ == State::Used ? "the ad was already shown" : "the ad is not loaded");
        return;
    }
    AdService::ShowRequest request;
    request.network = "PRIMARY NETWORK";
    request.kind = "REWARDED VIDEO";
    request.unit = adUnitId();
    request.rewarded = true;
    request.owner = alive_.observe();
    request.rewardEarned = [this] {
        ++counts().rewarded;
        // The reward is copied from the settings at the moment it is earned, so a later settings
        // change does not alter the pending event.
        raise([this, reward = service_.settings().reward] { OnUserEarnedReward.raise(reward); });
    };
    request.ended = [this](bool) {
        ++counts().closed;
        raise([this] { OnAdClosed.raise(); });
    };
    // A refusal leaves the state at Loaded, so the same video can be shown later without a new
    // load.
    if (!service_.show(std::move(request))) {
        failToShow("another ad is on screen");
        return;
    }
    state_ = State::Used;
    ++counts().shown;
    raise([this] { OnAdOpening.raise(); });
}

}  // namespace hw::ads
