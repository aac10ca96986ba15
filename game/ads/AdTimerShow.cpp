#include "game/ads/AdTimerShow.h"

#include "engine/ads/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace haulway {

RegisteredInstance<AdTimerShow> AdTimerShow::Instance;
bool AdTimerShow::first_time_shown = false;

void AdTimerShow::Awake() {
    Instance.take(*this);
    timer_val = timer;
    // Shown before the scene changed: this scene waits for it as the last one did.
    if (hw::ads::AdService::Of(engine()).showing()) PauseOn();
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

void AdTimerShow::PauseOn() {
    float& scale = engine().time().timeScale;
    if (scale == 0.f) isPause = true;
    scale = 0.f;
    holding_ = true;
    hw::AudioSystem::Of(engine()).setVolume(0.f);
}

void AdTimerShow::PauseOff() {
    float& scale = engine().time().timeScale;
    scale = 1.f;
    if (isPause) {
        scale = 0.f;
        isPause = false;
    }
    holding_ = false;
    hw::AudioSystem::Of(engine()).setVolume(1.f);
}

void AdTimerShow::SetTimeScale(hw::Engine& engine, float scale) {
    AdTimerShow* hold = Instance.get();
    if (hold && hold->holding_) {
        hold->isPause = scale == 0.f;
        engine.time().timeScale = 0.f;
        return;
    }
    engine.time().timeScale = scale;
}

void AdTimerShow::OnDestroy() {
    Instance.release(*this);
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
