/*
 * Picks the lose screen's note from the wallet's debt, asked afresh each frame, so the text
 * follows the cash as it changes.
 */
#include "game/widgets/LoseMenuNote.h"

#include "engine/core/Engine.h"
#include "game/save/Wallet.h"

namespace haulway {

void LoseMenuNote::Update() {
    if (note) note->text = Wallet(engine()).inDebt() ? Loses : Keeps;
}

const hw::ExposedType& LoseMenuNote::Exposed() {
    static const auto table =
        hw::Exposure<LoseMenuNote>("LoseMenuNote").field("note", &LoseMenuNote::note);
    return table;
}

}  // namespace haulway
