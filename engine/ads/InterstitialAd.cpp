/*
 * Loads and shows one full-screen ad, leaving load state and deferred events to the inherited code
 * and the screen itself to the service. Show returns without any event when it cannot run, so
 * OnAdOpening is the caller's only sign of success.
 */
#include "engine/ads/InterstitialAd.h"

#include "engine/ads/AdService.h"

namespace hw::ads {

InterstitialAd::InterstitialAd(AdService& service, std::string adUnitId)
    : PrimaryAd(service, std::move(adUnitId), &AdRecord::primaryInterstitial) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    load([this] { OnAdLoaded.raise(); },
         [this](const std::string& message) { OnAdFailedToLoad.raise(message); });
}

void InterstitialAd::Show() {
    if (!IsLoaded() || service_.showing()) return;
    AdService::ShowRequest request;
    request.network = "PRIMARY NETWORK";
    request.kind = "INTERSTITIAL";
    request.unit = adUnitId();
    request.owner = alive_.observe();
    request.ended = [this](bool) {
        ++counts().closed;
        raise([this] { OnAdClosed.raise(); });
    };
    if (!service_.show(std::move(request))) return;
    // Set only after the service accepts, so a refused show leaves the ad loaded for another try.
    state_ = State::Used;
    ++counts().shown;
    raise([this] { OnAdOpening.raise(); });
}

}  // namespace hw::ads
