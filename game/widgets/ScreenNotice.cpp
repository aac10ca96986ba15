#include "game/widgets/ScreenNotice.h"

#include "engine/core/Engine.h"
#include "game/base/GameEvents.h"
#include "game/save/Wallet.h"

namespace haulway {

RegisteredInstance<ScreenNotice> ScreenNotice::instance;

void ScreenNotice::Awake() {
    if (!instance.claim(*this)) return;
    engine().events().subscribe<PurchaseRefused>(*this, [this](const PurchaseRefused& refused) {
        Show(Wallet::NotEnoughCash, Wallet::Label(refused.price));
    });
}

void ScreenNotice::Show(const std::string& text, const std::string& more) {
    if (message) message->text = text;
    if (detail) detail->text = more;
    timer = ShowSeconds;
    // Over whatever screen is open now, the garage's panels included.
    gameObject().transform().setAsLastSibling();
    if (panel) panel->setActive(true);
}

void ScreenNotice::Update() {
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
