#pragma once

#include <memory>

#include "engine/ads/InterstitialAd.h"
#include "game/ads/PersistentAdManager.h"

namespace haulway {

// Full-screen ads between moments of play, on the primary network, with the
// fallback network's interstitial when the primary one has nothing loaded. It
// survives scene loads; a second one destroys its own object.
class InterstitialAdManager : public PersistentAdManager<InterstitialAdManager> {
  public:
    // The current primary interstitial; empty until the first request.
    std::unique_ptr<hw::ads::InterstitialAd> interstitial;

    // Shows an interstitial now if ads are on: the primary one when it is
    // loaded; otherwise the fallback network's, and a new primary one is requested.
    void ShowAd();
    void RequestInterstitial();
    // Waits for the ads switch, then requests the first interstitial if online.
    hw::Routine wait();

    // ShowAd calls that found ads on.
    int showCalls() const { return showCalls_; }

    static const hw::ExposedType& Exposed();

  private:
    int showCalls_ = 0;
};

}  // namespace haulway
