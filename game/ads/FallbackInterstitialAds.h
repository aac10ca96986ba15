#pragma once

#include "game/ads/PersistentAdManager.h"

namespace haulway {

// The fallback network's interstitial, shown when the primary network has
// none loaded. Once ads are on it initialises the fallback network. It
// survives scene loads; a second one destroys its own object.
class FallbackInterstitialAds : public PersistentAdManager<FallbackInterstitialAds> {
  public:
    bool testMode = false;

    void ShowInterstitialAd();
    hw::Routine wait();

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway
