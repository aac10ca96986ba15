#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace hw {

// Where a text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. Labels let pointers through by default, so that a button's
// caption never hides the button.
class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text, float fontSize = 36.f);

    std::string text;
    float fontSize = 36.f;  // canvas units; multiply by the canvas scale for pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;

    static const ExposedType& Exposed();

    // Horizontal and vertical placement as fractions: 0 left/top, 0.5 centre, 1 right/bottom.
    Vec2 alignmentFractions() const;
};

}  // namespace hw
