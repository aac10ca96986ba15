/*
 * Exposes an image's settings by name and keeps its fill amount in range. A fill amount set by
 * name goes through the same setter as one set in code.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiValues.h"

namespace hw {

const ExposedType& Image::Exposed() {
    static const auto table =
        Exposure<Image>("Image")
            .field("picture", &Image::picture)
            .property(
                "color", [](const Image& i) { return ui::ToList(i.color); },
                [](Image& i, const std::vector<float>& v) { i.color = ui::ToColor(v); })
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillClockwise", &Image::fillClockwise)
            .property(
                "fillAmount", [](const Image& i) { return i.fillAmount(); },
                [](Image& i, float v) { i.setFillAmount(v); })
            .property(
                "raycastTarget", [](const Image& i) { return i.raycastTarget; },
                [](Image& i, bool v) { i.raycastTarget = v; });
    return table;
}

void Image::setFillAmount(float amount) {
    // Tested for finiteness first because clamp would hand NaN back. Infinity therefore gives 0,
    // not 1, while 1.5 gives 1.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

}  // namespace hw
