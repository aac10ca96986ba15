/*
 * Turns the levels of two held buttons into one steering value by subtraction: equal levels cancel
 * out, and an arrow that is not set counts as zero.
 */
#include "engine/ui/ArrowButtons.h"

namespace hw {

float ArrowButtons::steer() const {
    float r = right ? right->inputLevel() : 0.f;
    float l = left ? left->inputLevel() : 0.f;
    return r - l;
}

const ExposedType& ArrowButtons::Exposed() {
    static const auto type =
        Exposure<ArrowButtons>("ArrowButtons")
            .readOnly("left", &ArrowButtons::left)
            .readOnly("right", &ArrowButtons::right)
            .property("steer", [](const ArrowButtons& a) { return a.steer(); });
    return type;
}

}  // namespace hw
