/*
 * Drives the fallback network's interstitial in two separate steps. wait() holds until the ads
 * switch is on and then initialises the network with the app identifier; ShowInterstitialAd later
 * shows the placement if the network reports it ready. Identifiers are fetched from the
 * ServerDataManager at the moment of use, so a replaced one takes effect at the next call.
 */
#include "game/ads/FallbackInterstitialAds.h"

#include "engine/ads/AdService.h"
#include "engine/ads/FallbackAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/Datamanager.h"
#include "game/ads/ServerDataManager.h"

namespace haulway {

hw::Routine FallbackInterstitialAds::wait() {
    co_await hw::WaitUntil([] { return Datamanager::AdsOn(); });
    // Connectivity is tested once, after the switch comes on; if the device is offline at that
    // moment, the routine ends without initialising the network.
    if (!hw::NetworkReachability::Of(engine()).reachable()) co_return;
    const ServerDataManager* ids = ServerDataManager::Instance.get();
    hw::ads::AdService::Of(engine()).fallback().Initialize(ids ? ids->FallbackAppID : "", testMode);
}

void FallbackInterstitialAds::ShowInterstitialAd() {
    if (!Datamanager::AdsCondition(engine())) return;
    const ServerDataManager* ids = ServerDataManager::Instance.get();
    const std::string placement = ids ? ids->FallbackIntID : "";
    hw::ads::FallbackAds& network = hw::ads::AdService::Of(engine()).fallback();
    // An ad that is not ready is only logged: the call neither waits for it nor shows it later.
    if (network.IsReady(placement)) {
        hw::Log::Info("Showing the fallback interstitial " + placement);
        network.Show(placement);
    } else {
        hw::Log::Info("Interstitial ad not ready at the moment! Please try again later!");
    }
}

const hw::ExposedType& FallbackInterstitialAds::Exposed() {
    static const auto table =
        hw::Exposure<FallbackInterstitialAds>("FallbackInterstitialAds")
            .field("testMode", &FallbackInterstitialAds::testMode)
            .operation("ShowInterstitialAd", &FallbackInterstitialAds::ShowInterstitialAd);
    return table;
}

}  // namespace haulway
