#include "game/ads/AdTimerShow.h"

#include "engine/ads/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/base/ClockReasons.h"

namespace haulway {

RegisteredInstance<AdTimerShow> AdTimerShow::Instance;
bool AdTimerShow::first_time_shown = false;

void AdTimerShow::Awake() {
    if (!Instance.claim(*this)) return;
    timer_val = timer;
    // Shown before the scene changed: this scene waits for it as the last one did.
    if (hw::ads::AdService::Of(engine()).showing()) hold();
}

void AdTimerShow::OnEnable() {
    if (show_on_first_run && show_on_timer && !first_time_shown) timer_val = timer;
}

void AdTimerShow::Update() {
    if (!show_on_timer) return;
    timer_val -= engine().time().deltaTime;
    if (timer_val <= 0.f) timer_val = timer;
}

void AdTimerShow::ShowNow() {
    if (show_on_timer) timer_val = timer;
}

void AdTimerShow::hold() {
    engine().clock().stop(ClockReason::Advertisement);
    holding_ = true;
    hw::AudioSystem::Of(engine()).setVolume(0.f);
}

void AdTimerShow::PauseOn() {
    if (engine().clock().stopped()) isPause = true;
    hold();
}

void AdTimerShow::PauseOff() {
    hw::Clock& clock = engine().clock();
    clock.release(ClockReason::Advertisement);
    holding_ = false;
    // The game was stopped before and nothing of the game holds it now: what stopped it
    // was this advertisement's own earlier PauseOn, and the game stays paused until the
    // player resumes it.
    if (isPause && !clock.stopped()) clock.stop(ClockReason::Pause);
    isPause = false;
    hw::AudioSystem::Of(engine()).setVolume(1.f);
}

void AdTimerShow::OnDestroy() {
    // The next scene's timer takes over an advertisement still up.
    if (holding_) engine().clock().release(ClockReason::Advertisement);
}

const hw::ExposedType& AdTimerShow::Exposed() {
    using A = AdTimerShow;
    static const auto table = hw::Exposure<A>("AdTimerShow")
                                  .field("isPause", &A::isPause)
                                  .field("timer", &A::timer)
                                  .field("timer_val", &A::timer_val)
                                  .field("show_on_timer", &A::show_on_timer)
                                  .field("show_on_first_run", &A::show_on_first_run)
                                  .property("holding", [](const A& a) { return a.holding(); })
                                  .operation("PauseOn", &A::PauseOn)
                                  .operation("PauseOff", &A::PauseOff)
                                  .operation("ShowNow", &A::ShowNow);
    return table;
}

}  // namespace haulway
