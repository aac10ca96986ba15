/*
 * Works out where and in what colour a graphic is drawn, reading its object's other components
 * afresh on each call.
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
    auto* button = gameObject().getComponent<Button>();
    return button ? color * button->tint() : color;
}

float Graphic::rotationDegrees() const {
    return transform().localEulerAngles().z;
}

Vec2 Graphic::screenPivot() const {
    const UiRect r = screenRect();
    const RectTransform* rt = rectTransform();
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    // Pivot y counts upwards but screen y runs down, hence the flip: min 100,50, size 200,80 and
    // pivot 0.5,0 give 200,130 on the bottom edge.
    return {r.min.x + pivot.x * r.size.x, r.min.y + (1.f - pivot.y) * r.size.y};
}

}  // namespace hw
