/*
 * Finds its label and the data container once in Start, then rewrites the label from the wallet
 * each frame.
 */
#include "game/widgets/MoneyText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/save/DataContainer.h"
#include "game/save/Wallet.h"

namespace haulway {

void MoneyText::Start() {
    moneyText = gameObject().getComponent<hw::Text>();
    dc = DataContainer::Of(engine());
}

void MoneyText::Update() {
    // With no label or no container the frame passes without a change.
    if (moneyText && dc) moneyText->text = Wallet::Amount(Wallet(dc).cash());
}

const hw::ExposedType& MoneyText::Exposed() {
    static const auto table =
        hw::Exposure<MoneyText>("MoneyText").field("moneyText", &MoneyText::moneyText);
    return table;
}

}  // namespace haulway
