#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace haulway {

// Rewarded videos, shown from a button. A video grants nothing in the game.
// Every show checks the ads switch (the stored setting "isads"); while it
// reads 0 a show does nothing.
class RewardedAdManager : public hw::Behaviour {
  public:
    static hw::Handle<RewardedAdManager> Instance;

    void ShowRewardAdd();
    int shownCount() const { return shown_; }

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override;

  private:
    int shown_ = 0;
};

}  // namespace haulway
