/*
 * Counts and logs an interstitial show when the stored ads switch reads exactly 1; a missing
 * setting reads as 0, so shows are off until something stores 1.
 */
#include "game/Source/Ads/InterstitialAdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Source/DataControl/GameData/DataContainer.h"

namespace haulway {

hw::Handle<InterstitialAdManager> InterstitialAdManager::_instance;

void InterstitialAdManager::ShowAd() {
    if (hw::Platform::Of(engine()).settings().get(SettingKeys::IsAds, 0) != 1) return;
    ++shown_;
    hw::Log::Info("AdShow");
}

void InterstitialAdManager::OnDestroy() {
    // Awake overwrites the handle, so a newer object may hold it by now and must stay registered.
    if (_instance.get() == this) _instance.reset();
}

const hw::ExposedType& InterstitialAdManager::Exposed() {
    static const auto table =
        hw::Exposure<InterstitialAdManager>("InterstitialAdManager")
            .property("shownCount", [](const InterstitialAdManager& m) { return m.shownCount(); })
            .operation("ShowAd", &InterstitialAdManager::ShowAd);
    return table;
}

}  // namespace haulway
