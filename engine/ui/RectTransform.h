#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace hw {

class Canvas;

// Where a UI object sits inside its parent's rectangle, laid out as game UIs
// usually are: anchors are fractions of the parent's rectangle with (0,0) at the
// bottom-left and (1,1) at the top-right, y grows upward; when min and max
// anchors differ, that edge stretches with the parent. The anchored position
// moves the pivot from its anchor point, and the size delta is what the
// rectangle adds to the distance between its anchors. All in canvas units.
// The rectangles it computes are screen-style: origin top-left, y down.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.f};
    Vec2 sizeDelta{100.f};

    static const ExposedType& Exposed();

    // Pins the rectangle to one anchor point with a fixed size.
    void place(const Vec2& anchor, const Vec2& position, const Vec2& size);
    // Stretches the rectangle over its anchors, inset by the given margins.
    void stretch(const Vec2& min, const Vec2& max, const Vec2& insetMin = Vec2(0.f),
                 const Vec2& insetMax = Vec2(0.f));

    // The object's rectangle in canvas units, from its parents' rectangles.
    UiRect rect() const;
    // The same in screen pixels.
    UiRect screenRect() const;
    // The root canvas this object is laid out on, or null when it is on none.
    Canvas* canvas() const;
};

}  // namespace hw
