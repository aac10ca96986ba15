/*
 * Turns a press of one named input action into a click on the first listed button that a pointer
 * could hit, so several buttons can share a key.
 */
#include "game/widgets/ButtonShortcut.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace haulway {

bool ButtonShortcut::Reachable(const hw::Button& button) {
    const hw::GameObject& object = button.gameObject();
    if (!object.activeInHierarchy() || !button.enabled() || !button.interactable) return false;
    const auto* rect = object.getComponent<hw::RectTransform>();
    if (!rect) return false;
    auto& events = hw::EventSystem::Of(object.engine());
    // Being active and interactable is not enough: if something else is the target at the button's
    // centre, such as a panel covering it, the shortcut passes it over.
    return events.targetAt(rect->screenRect().center()) == &object;
}

void ButtonShortcut::Update() {
    if (action.empty() || !hw::InputSystem::Of(engine()).getButtonDown(action)) return;
    for (const hw::Handle<hw::Button>& b : buttons)
        if (b && Reachable(*b)) {
            b->Click();
            // Stops at one click per press, since that click may uncover a later button in the
            // list.
            return;
        }
}

const hw::ExposedType& ButtonShortcut::Exposed() {
    static const auto table = hw::Exposure<ButtonShortcut>("ButtonShortcut")
                                  .field("action", &ButtonShortcut::action)
                                  .field("buttons", &ButtonShortcut::buttons);
    return table;
}

}  // namespace haulway
