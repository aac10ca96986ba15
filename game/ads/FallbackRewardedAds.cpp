/*
 * Initialises the fallback network once ads are on, shows its rewarded placement on request and
 * listens to how shows end. The listener is registered in wait() and removed in OnDestroy, so the
 * network does not keep a reference to a destroyed component. FallbackInterstitialAds initialises
 * the same network from its own routine, so Initialize is called twice when both get that far.
 */
#include "game/ads/FallbackRewardedAds.h"

#include "engine/ads/AdService.h"
#include "engine/ads/FallbackAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/Datamanager.h"
#include "game/ads/ServerDataManager.h"

namespace haulway {

hw::Routine FallbackRewardedAds::wait() {
    co_await hw::WaitUntil([] { return Datamanager::AdsOn(); });
    if (!hw::NetworkReachability::Of(engine()).reachable()) co_return;
    hw::ads::FallbackAds& network = hw::ads::AdService::Of(engine()).fallback();
    // Registered before Initialize, so that no event the initialisation sets off can be missed.
    network.AddListener(*this);
    const ServerDataManager* ids = ServerDataManager::Instance.get();
    network.Initialize(ids ? ids->FallbackAppID : "", testMode);
}

void FallbackRewardedAds::ShowRewardedVideo() {
    if (!Datamanager::AdsCondition(engine())) return;
    const ServerDataManager* ids = ServerDataManager::Instance.get();
    const std::string placement = ids ? ids->FallbackVideoID : "";
    hw::ads::FallbackAds& network = hw::ads::AdService::Of(engine()).fallback();
    if (network.IsReady(placement))
        network.Show(placement);
    else
        hw::Log::Info("Rewarded video is not ready at the moment! Please try again later!");
}

// Logs failures only, whichever placement they came from; no reward is given here.
void FallbackRewardedAds::OnShowFinished(const std::string&, hw::ads::ShowResult result) {
    if (result == hw::ads::ShowResult::Failed)
        hw::Log::Warning("The ad did not finish due to an error.");
}

// Asks for the service by pointer and tests it, since it may already be gone when the component is
// destroyed. This can also run before wait() has got as far as AddListener.
void FallbackRewardedAds::OnDestroy() {
    if (auto* service = engine().system<hw::ads::AdService>())
        service->fallback().RemoveListener(*this);
}

const hw::ExposedType& FallbackRewardedAds::Exposed() {
    static const auto table =
        hw::Exposure<FallbackRewardedAds>("FallbackRewardedAds")
            .field("testMode", &FallbackRewardedAds::testMode)
            .operation("ShowRewardedVideo", &FallbackRewardedAds::ShowRewardedVideo);
    return table;
}

}  // namespace haulway
