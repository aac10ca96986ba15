#pragma once

#include "engine/ads/FallbackAdsListener.h"
#include "game/ads/PersistentAdManager.h"

namespace haulway {

// The fallback network's rewarded video, shown when the primary network has
// none loaded, and the fallback network's listener for show events. It
// survives scene loads; a second one destroys its own object.
class FallbackRewardedAds : public PersistentAdManager<FallbackRewardedAds>,
                            public hw::ads::FallbackAdsListener {
  public:
    bool testMode = false;

    void ShowRewardedVideo();
    hw::Routine wait();

    void OnShowFinished(const std::string& placementId, hw::ads::ShowResult result) override;

    static const hw::ExposedType& Exposed();

  protected:
    void OnDestroy() override;
};

}  // namespace haulway
