/*
 * Shows a short message and hides it after a set time. Awake claims the shared instance and
 * subscribes to refused purchases and failed saves; both handlers, like direct calls to Show, end
 * in ShowFor, which fills the texts, sets the timer and raises the panel. Update counts the timer
 * down and switches the panel off.
 */
#include "game/widgets/ScreenNotice.h"

#include "engine/core/Engine.h"
#include "game/base/GameEvents.h"
#include "game/save/SaveFailure.h"
#include "game/save/Wallet.h"

namespace haulway {

RegisteredInstance<ScreenNotice> ScreenNotice::instance;

void ScreenNotice::Awake() {
    // A notice whose claim fails subscribes to nothing, so it does not answer events.
    if (!instance.claim(*this)) return;
    engine().events().subscribe<PurchaseRefused>(*this, [this](const PurchaseRefused& refused) {
        Show(Wallet::NotEnoughCash, Wallet::Label(refused.price));
    });
    // A save of the scene's end has no one left to tell: this notice is on its way out.
    engine().events().subscribe<SaveFailed>(*this, [this](const SaveFailed& failed) {
        if (instance.get() == this && isActiveAndEnabled())
            ShowFor(SaveFailure::NotSaved, failed.reason, FailureSeconds);
    });
}

void ScreenNotice::Show(const std::string& text, const std::string& more) {
    ShowFor(text, more, ShowSeconds);
}

void ScreenNotice::ShowFor(const std::string& text, const std::string& more, float seconds) {
    if (message) message->text = text;
    if (detail) detail->text = more;
    // A new message replaces the one standing and gets its own full time, not what was left of the
    // old one.
    timer = seconds;
    // Over whatever screen is open now, the garage's panels included.
    gameObject().transform().setAsLastSibling();
    if (panel) panel->setActive(true);
}

void ScreenNotice::Update() {
    // At zero or below there is nothing to count, so the panel is switched off once, on the frame
    // that uses up the time.
    if (timer <= 0.f) return;
    timer -= engine().time().unscaledDeltaTime;
    if (timer <= 0.f && panel) panel->setActive(false);
}

const hw::ExposedType& ScreenNotice::Exposed() {
    static const auto table = hw::Exposure<ScreenNotice>("ScreenNotice")
                                  .field("panel", &ScreenNotice::panel)
                                  .field("message", &ScreenNotice::message)
                                  .field("detail", &ScreenNotice::detail)
                                  .field("timer", &ScreenNotice::timer)
                                  .operation("Show", &ScreenNotice::Show);
    return table;
}

}  // namespace haulway
