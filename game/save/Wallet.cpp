/*
 * Reads and changes the player's cash through a DataContainer pointer that may be null, which each
 * of these operations checks first; a refused purchase is announced as an event.
 */
#include "game/save/Wallet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/base/GameEvents.h"
#include "game/save/DataContainer.h"

namespace haulway {

Wallet::Wallet(const hw::Engine& engine) : dc_(DataContainer::Of(engine)) {}

int Wallet::cash() const {
    return dc_ ? dc_->userCash : 0;
}

bool Wallet::canAfford(int price) const {
    return dc_ && dc_->userCash >= price;
}

bool Wallet::pay(int price) {
    if (!dc_) {
        hw::Log::Warning("Wallet: no game data is loaded; nothing was bought");
        return false;
    }
    // With 900 held, a price of 900 passes and leaves 0; 901 is refused before any cash moves.
    if (!canAfford(price)) {
        hw::Log::Info("Wallet: " + Label(price) + " asked, " + Label(dc_->userCash) + " held");
        Refuse(price);
        return false;
    }
    dc_->GetCash(-price);
    return true;
}

void Wallet::charge(int amount) {
    if (dc_) dc_->GetCash(-amount);
}

void Wallet::earn(int amount) {
    if (dc_) dc_->GetCash(amount);
}

void Wallet::Refuse(int price) {
    // Refuse is static and has no wallet to ask, so it uses the current engine; without one, no
    // event is sent.
    if (hw::Engine* engine = hw::Engine::current())
        engine->events().publish(PurchaseRefused{price});
}

std::string Wallet::Amount(int amount) {
    return std::to_string(amount);
}

std::string Wallet::Label(int amount) {
    return "$ " + Amount(amount);
}

}  // namespace haulway
