/*
 * Holds a money message in place, slides it up and resets it. ShowPopup only fills the texts and
 * raises show; Update does the moving, with timer for the hold and the anchored y as the measure
 * of the slide.
 */
#include "game/widgets/Popup.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/save/Wallet.h"

namespace haulway {

void Popup::ShowPopup(std::string mes, int mon) {
    if (message) message->text = std::move(mes);
    if (money) money->text = Wallet::Label(mon);
    show = true;
}

void Popup::Update() {
    auto* rect = gameObject().getComponent<hw::RectTransform>();
    if (!rect) return;
    // Clearing show here sends the same frame into the reset below, which restores the place and
    // the full hold.
    if (rect->anchoredPosition.y >= HideHeight) {
        show = false;
        gameObject().setActive(false);
    }
    if (!show) {
        timer = 1.f;
        rect->anchoredPosition = hw::Vec2(0.f);
        return;
    }
    gameObject().setActive(true);
    const float dt = engine().time().deltaTime;
    // The slide starts once the hold is used up; 722 units at 200 a second take about 3.6 s.
    if (timer > 0.f)
        timer -= dt;
    else
        rect->anchoredPosition.y += SlideSpeed * dt;
}

const hw::ExposedType& Popup::Exposed() {
    static const auto table = hw::Exposure<Popup>("Popup")
                                  .field("show", &Popup::show)
                                  .field("timer", &Popup::timer)
                                  .field("message", &Popup::message)
                                  .field("money", &Popup::money)
                                  .operation("ShowPopup", &Popup::ShowPopup);
    return table;
}

}  // namespace haulway
