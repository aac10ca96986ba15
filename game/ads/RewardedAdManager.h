#pragma once

#include <memory>

#include "engine/ads/RewardedAd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Rewarded videos, shown from a button, on the primary network with the
// fallback network's video when the primary one has nothing loaded. A video
// grants nothing in the game: its reward is only logged.
class RewardedAdManager : public hw::Behaviour {
  public:
    static RegisteredInstance<RewardedAdManager> Instance;

    // The current primary rewarded ad; empty until the first one is created.
    std::unique_ptr<hw::ads::RewardedAd> rewardedAd;

    void ShowRewardAdd();
    // Waits for the ads switch, then creates and loads a rewarded ad if online.
    hw::Routine wait();

    int showCalls() const { return showCalls_; }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { Instance.claim(*this); }
    void Start() override { StartRoutine(wait()); }

  private:
    void CreateAndLoadRewardedAd();
    int showCalls_ = 0;
};

}  // namespace haulway
