/*
 * Answers a press on a disabled buy button with a refusal when the wallet cannot cover the price.
 */
#include "game/widgets/PriceTag.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/save/Wallet.h"

namespace haulway {

void PriceTag::OnPointerDown(const hw::PointerEvent&) {
    const auto* button = gameObject().getComponent<hw::Button>();
    if (!button || button->interactable || price < 0) return;
    // The cash is still checked, as a button may be disabled for another reason.
    if (!Wallet(engine()).canAfford(price)) Wallet::Refuse(price);
}

const hw::ExposedType& PriceTag::Exposed() {
    static const auto table = hw::Exposure<PriceTag>("PriceTag").field("price", &PriceTag::price);
    return table;
}

}  // namespace haulway
