#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Stops the game clock (for the reason "advertisement") and the sound around an ad,
// and restores them after: a game that was already paused stays paused. An
// advertisement still up when a scene starts (the one a restart shows) holds the new
// scene's clock too; what the game stops or releases meanwhile for its own reasons is
// what the clock comes back to. It also runs a countdown whose expiry only starts it
// again.
class AdTimerShow : public hw::Behaviour {
  public:
    static RegisteredInstance<AdTimerShow> Instance;
    static bool first_time_shown;

    bool isPause = false;
    float timer = 240.f;
    float timer_val = 0.f;
    bool show_on_timer = false;
    bool show_on_first_run = false;

    void PauseOn();
    void PauseOff();
    void ShowNow();
    bool holding() const { return holding_; }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Stops the clock and the sound for the advertisement up.
    void hold();

    bool holding_ = false;
};

}  // namespace haulway
