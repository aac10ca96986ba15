#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace haulway {

// On a buy button that is disabled while the cash is short of its price: a tap
// on it tells the player "NOT ENOUGH CASH" with the price instead of nothing.
class PriceTag : public hw::Behaviour, public hw::PointerHandler {
  public:
    int price = -1;  // below 0: nothing is for sale on the button now

    // The press, not the click: a purchase made by the same tap may disable the
    // button for the next price, and that is no refusal.
    void OnPointerDown(const hw::PointerEvent&) override;

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway
