/*
 * Gathers what drawing a graphic needs from the components on its object, looking them up at each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace hw {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

UiRect Graphic::screenRect() const {
    auto* r = rectTransform();
    return r ? r->screenRect() : UiRect{};
}

Vec4 Graphic::drawColor() const {
    // Only this object is searched, so a button on a parent does not tint its children.
    auto* button = gameObject().getComponent<Button>();
    return button ? color * button->tint() : color;
}

float Graphic::rotationDegrees() const {
    return transform().localEulerAngles().z;
}

}  // namespace hw
