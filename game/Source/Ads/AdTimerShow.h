#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/Source/Utilities/RegisteredInstance.h"

namespace haulway {

// Stops the game clock and the sound around an ad, and restores them after:
// a game that was already paused stays paused. It also runs a countdown whose
// expiry only starts it again.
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

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace haulway
