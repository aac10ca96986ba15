#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiValues.h"

namespace hw {
namespace {

// The rectangle that `t`'s children are laid out in: a root canvas's whole
// area, a RectTransform's rectangle, or (for a plain object in between) its
// own parent's. An object on no canvas lays out in an empty rectangle.
UiRect LayoutRect(const Transform* t) {
    for (; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (auto* c = o.getComponent<Canvas>(); c && c->isRoot()) return c->rect();
        if (auto* r = o.getComponent<RectTransform>()) return r->rect();
    }
    return UiRect{};
}

}  // namespace

const ExposedType& RectTransform::Exposed() {
    using R = RectTransform;
    auto vec2 = [](Vec2 R::*m) {
        return std::pair{[m](const R& r) { return ui::ToList(r.*m); },
                         [m](R& r, const std::vector<float>& v) { r.*m = ui::ToVec2(v); }};
    };
    auto [getMin, setMin] = vec2(&R::anchorMin);
    auto [getMax, setMax] = vec2(&R::anchorMax);
    auto [getPivot, setPivot] = vec2(&R::pivot);
    auto [getPos, setPos] = vec2(&R::anchoredPosition);
    auto [getSize, setSize] = vec2(&R::sizeDelta);
    static const auto table =
        Exposure<R>("RectTransform")
            .property("anchorMin", getMin, setMin)
            .property("anchorMax", getMax, setMax)
            .property("pivot", getPivot, setPivot)
            .property("anchoredPosition", getPos, setPos)
            .property("sizeDelta", getSize, setSize)
            .property("rect", [](const R& r) {
                UiRect rc = r.rect();
                return std::vector<float>{rc.min.x, rc.min.y, rc.size.x, rc.size.y};
            });
    return table;
}

void RectTransform::place(const Vec2& anchor, const Vec2& position, const Vec2& size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(const Vec2& min, const Vec2& max, const Vec2& insetMin,
                            const Vec2& insetMax) {
    anchorMin = min;
    anchorMax = max;
    // With the pivot at p, the edges move by position - p * delta and position + (1 - p) * delta.
    sizeDelta = -(insetMin + insetMax);
    anchoredPosition = insetMin * (Vec2(1.f) - pivot) - insetMax * pivot;
}

UiRect RectTransform::rect() const {
    if (auto* c = gameObject().getComponent<Canvas>(); c && c->isRoot()) return c->rect();
    UiRect parent = LayoutRect(transform().parent());
    // Laid out with y up from the parent's bottom-left corner, then turned into
    // the screen's top-left rectangle.
    Vec2 lo = anchorMin * parent.size;
    Vec2 hi = anchorMax * parent.size;
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    Vec2 bottomLeft = pivotAt - size * pivot;
    return UiRect{
        Vec2(parent.min.x + bottomLeft.x, parent.min.y + parent.size.y - (bottomLeft.y + size.y)),
        size};
}

UiRect RectTransform::screenRect() const {
    Canvas* c = canvas();
    return c ? rect().scaled(c->scaleFactor()) : rect();
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>(); c && c->isRoot()) return c;
    return nullptr;
}

}  // namespace hw
