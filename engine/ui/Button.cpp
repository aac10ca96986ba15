/*
 * Counts the pointers held on the button and runs its click listeners. Pointer clicks and direct
 * calls meet in Click(), so both pass the same gate.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace hw {

const ExposedType& Button::Exposed() {
    static const auto table =
        Exposure<Button>("Button")
            .field("interactable", &Button::interactable)
            .property("pressed", [](const Button& b) { return b.isPressed(); })
            .property("clicks", [](const Button& b) { return b.clickCount(); })
            .operation("Click", &Button::Click);
    return table;
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Counted before the listeners run, so a listener reading clickCount() already sees its own
    // click.
    ++clickCount_;
    onClick.invoke();
    return true;
}

Vec4 Button::tint() const {
    // A button that cannot be pressed (not interactable, or switched off) looks it.
    if (!interactable || !enabled()) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (isPressed()) return {0.78f, 0.78f, 0.78f, 1.f};
    return Vec4(1.f);
}

void Button::OnPointerDown(const PointerEvent&) {
    ++pressCount_;
}

void Button::OnPointerUp(const PointerEvent&) {
    // OnDisable may have zeroed the count while a pointer was held; its late up must not make it
    // negative.
    if (pressCount_ > 0) --pressCount_;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace hw
