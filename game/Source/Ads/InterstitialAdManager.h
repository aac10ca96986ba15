#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace haulway {

// Full-screen ads between moments of play. Every show checks the ads switch
// (the stored setting "isads"); while it reads 0 a show does nothing.
class InterstitialAdManager : public hw::Behaviour {
  public:
    static hw::Handle<InterstitialAdManager> _instance;
    static InterstitialAdManager* Instance() { return _instance.get(); }

    // Shows an interstitial now, if ads are on.
    void ShowAd();
    // How many shows passed the ads switch (the ad networks are not wired yet).
    int shownCount() const { return shown_; }

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Awake() override { _instance = this; }
    void OnDestroy() override;

  private:
    int shown_ = 0;
};

}  // namespace haulway
