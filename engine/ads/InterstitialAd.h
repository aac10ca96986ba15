#pragma once

#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/PrimaryAd.h"

namespace hw::ads {

// A full-screen ad of the stand-in primary network for one ad unit.
class InterstitialAd : public PrimaryAd {
  public:
    InterstitialAd(AdService& service, std::string adUnitId);

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    // Shows the ad if it is loaded and no other ad is on screen.
    void Show();
};

}  // namespace hw::ads
