/*
 * Gates a rewarded show on the same stored switch as the interstitials, then raises the counter
 * and logs; no result goes back to the caller.
 */
#include "game/Source/Ads/RewardedAdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Source/DataControl/GameData/DataContainer.h"

namespace haulway {

hw::Handle<RewardedAdManager> RewardedAdManager::Instance;

void RewardedAdManager::ShowRewardAdd() {
    if (hw::Platform::Of(engine()).settings().get(SettingKeys::IsAds, 0) != 1) return;
    ++shown_;
    hw::Log::Info("RewardedAdShow");
}

void RewardedAdManager::OnDestroy() {
    // Clearing without this test would drop a newer manager that registered itself before the old
    // one was destroyed.
    if (Instance.get() == this) Instance.reset();
}

const hw::ExposedType& RewardedAdManager::Exposed() {
    static const auto table =
        hw::Exposure<RewardedAdManager>("RewardedAdManager")
            .property("shownCount", [](const RewardedAdManager& m) { return m.shownCount(); })
            .operation("ShowRewardAdd", &RewardedAdManager::ShowRewardAdd);
    return table;
}

}  // namespace haulway
