#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace hw {

class Canvas;
class RectTransform;

// Something drawn on a canvas (an image or a text) inside its object's
// RectTransform. Graphics with `raycastTarget` catch pointers for their object
// and its parents.
class Graphic : public Component {
  public:
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The rectangle to draw in, in screen pixels (empty without a RectTransform).
    UiRect screenRect() const;
    // `color` tinted by a button on the same object (pressed or not interactable).
    Vec4 drawColor() const;
    // Turn about the rectangle's pivot, degrees clockwise on screen (the object's local z angle).
    float rotationDegrees() const;
    // The point it turns about, in screen pixels: the pivot's fractions are measured
    // from the rectangle's bottom-left corner, as its anchors are.
    Vec2 screenPivot() const;
};

}  // namespace hw
