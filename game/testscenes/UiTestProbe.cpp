/*
 * Keeps running totals of presses and releases beside a separate count of pointers still down,
 * from which `held` is recomputed on either event.
 */
#include "game/testscenes/UiTestProbe.h"

namespace haulway {

const hw::ExposedType& UiTestProbe::Exposed() {
    static const auto table = hw::Exposure<UiTestProbe>("UiTestProbe")
                                  .readOnly("downs", &UiTestProbe::downs)
                                  .readOnly("ups", &UiTestProbe::ups)
                                  .readOnly("clicks", &UiTestProbe::clicks)
                                  .readOnly("held", &UiTestProbe::held);
    return table;
}

void UiTestProbe::OnPointerDown(const hw::PointerEvent&) {
    ++downs;
    held = ++holding_ > 0;
}

void UiTestProbe::OnPointerUp(const hw::PointerEvent&) {
    ++ups;
    // A release with no press before it must not take the count to -1, or the next press would
    // leave `held` false.
    if (holding_ > 0) --holding_;
    held = holding_ > 0;
}

}  // namespace haulway
