#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace hw {

// A picture (by name; the renderer knows what each name looks like), tinted by
// `color`, optionally filled only in part for bars and gauges. An image with
// no picture draws a plain rectangle of its colour.
class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string picture, const Vec4& colour = Vec4(1.f))
        : picture(std::move(picture)) {
        color = colour;
    }

    std::string picture;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    static const ExposedType& Exposed();

    float fillAmount() const { return fillAmount_; }
    // Limited to 0..1; a value that is not a number counts as 0.
    void setFillAmount(float amount);
    FillSettings fill() const { return {fillMethod, fillOrigin, fillClockwise, fillAmount_}; }
    // The visible part as a triangle fan in unit coordinates of the rectangle (see ImageFill).
    std::vector<Vec2> visibleFan() const { return ImageFill::Fan(fill()); }

  private:
    float fillAmount_ = 1.f;
};

}  // namespace hw
