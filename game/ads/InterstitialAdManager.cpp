/*
 * Keeps one primary interstitial at a time and falls back to the other network when it is not
 * loaded. wait() requests the first ad once the switch is on; ShowAd then either shows the loaded
 * ad or asks the fallback for one and requests a new primary ad for a later call.
 */
#include "game/ads/InterstitialAdManager.h"

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/Datamanager.h"
#include "game/ads/FallbackInterstitialAds.h"
#include "game/ads/ServerDataManager.h"

namespace haulway {

hw::Routine InterstitialAdManager::wait() {
    co_await hw::WaitUntil([] { return Datamanager::AdsOn(); });
    if (hw::NetworkReachability::Of(engine()).reachable()) RequestInterstitial();
}

// Calls made while ads are off or the device is offline return before the counter, so showCalls
// does not include them.
void InterstitialAdManager::ShowAd() {
    if (!Datamanager::AdsCondition(engine())) return;
    ++showCalls_;
    if (interstitial && interstitial->IsLoaded()) {
        hw::Log::Info("AdShow");
        interstitial->Show();
        // Leaves without requesting a replacement; a later ShowAd that finds this ad no longer
        // loaded does that.
        return;
    }
    if (FallbackInterstitialAds* fallback = FallbackInterstitialAds::Instance())
        fallback->ShowInterstitialAd();
    // Loading finishes later, so this request serves a later call, not the current one.
    RequestInterstitial();
}

// Replaces the current ad: the assignment destroys the previous object, whether or not it was
// shown. The identifier is read anew each time, so a request made after the server's reply uses
// the identifier held then.
void InterstitialAdManager::RequestInterstitial() {
    const ServerDataManager* ids = ServerDataManager::Instance.get();
    interstitial = std::make_unique<hw::ads::InterstitialAd>(hw::ads::AdService::Of(engine()),
                                                             ids ? ids->PrimaryIntId : "");
    // The handlers are attached before LoadAd so that no load event is missed. They capture
    // nothing, so they do not depend on this object's lifetime.
    interstitial->OnAdLoaded.subscribe([] { hw::Log::Info("HandleAdLoaded event received"); });
    interstitial->OnAdFailedToLoad.subscribe(
        [](const std::string&) { hw::Log::Info("faild to Load"); });
    interstitial->OnAdOpening.subscribe([] { hw::Log::Info("HandleAdOpened event received"); });
    interstitial->OnAdClosed.subscribe([] { hw::Log::Info("HandleAdClosed event received"); });
    interstitial->LoadAd(hw::ads::AdRequest::Builder().Build());
}

const hw::ExposedType& InterstitialAdManager::Exposed() {
    static const auto table =
        hw::Exposure<InterstitialAdManager>("InterstitialAdManager")
            .property("showCalls", [](const InterstitialAdManager& m) { return m.showCalls(); })
            .property("loaded",
                      [](const InterstitialAdManager& m) {
                          // The pointer is null until the first request, which counts as not
                          // loaded.
                          return m.interstitial && m.interstitial->IsLoaded();
                      })
            .operation("ShowAd", &InterstitialAdManager::ShowAd)
            .operation("RequestInterstitial", &InterstitialAdManager::RequestInterstitial);
    return table;
}

}  // namespace haulway
