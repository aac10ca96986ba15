#pragma once

#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/PrimaryAd.h"
#include "engine/ads/Reward.h"

namespace hw::ads {

// A rewarded video of the stand-in primary network for one ad unit. The
// reward is earned when the video was watched to its end.
class RewardedAd : public PrimaryAd {
  public:
    RewardedAd(AdService& service, std::string adUnitId);

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const std::string&> OnAdFailedToShow;
    AdEvent<const Reward&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    // Shows the video; one that is not loaded, or another ad on screen, fails to show.
    void Show();
};

}  // namespace hw::ads
