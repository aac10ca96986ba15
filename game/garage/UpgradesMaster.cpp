/*
 * Shows the upgrade levels of the truck the garage has on show and sells the next level of each
 * kind. The truck is looked up through GarageMaster on each call, not kept here. OnEnable fetches
 * the game data, and UpdateInfo copies the saved levels into the rows. BuyUpgrade takes its price
 * from that copied level, so the rows must have been refreshed for the same truck before a
 * purchase.
 */
#include "game/garage/UpgradesMaster.h"

#include "engine/core/Log.h"
#include "game/drive/GameMaster.h"
#include "game/garage/GarageMaster.h"
#include "game/save/DataContainer.h"
#include "game/save/UpgradePrices.h"
#include "game/save/Wallet.h"
#include "game/widgets/PriceTag.h"

namespace haulway {
namespace {

// Returns a reference so that one function serves both to read a level and to raise it in place.
// CAPACITY leaves the switch for the last return, which gives every path a result.
int& LevelOf(TruckData::UpgradesData& u, UpgradesMaster::Upgrade::UpgTypes type) {
    using T = UpgradesMaster::Upgrade::UpgTypes;
    switch (type) {
        case T::FUEL:
            return u.fuel;
        case T::ENGINE:
            return u.engine;
        case T::CAPACITY:
            break;
    }
    return u.capacity;
}

}  // namespace

void UpgradesMaster::OnEnable() {
    dc = DataContainer::Of(engine());
    UpdateInfo();
}

// -1 covers missing data, a missing garage and an index outside the table, so callers have one
// case to test.
int UpgradesMaster::shownIndex() const {
    const GarageMaster* garage = GarageMaster::instance.get();
    if (!dc || !garage) return -1;
    const int i = garage->selectedTruck;
    return i >= 0 && i < static_cast<int>(dc->trucksData.size()) ? i : -1;
}

TruckData* UpgradesMaster::shownTruck() const {
    const int i = shownIndex();
    // Points into the vector itself, so it holds only until trucksData is resized.
    return i < 0 ? nullptr : &dc->trucksData[static_cast<size_t>(i)];
}

void UpgradesMaster::UpdateInfo() {
    // The component is added before its rows, so an early call can find none.
    if (upgrades.empty()) return;
    const TruckData* t = shownTruck();
    if (!t) return;
    // Upgrades are sold for the trucks the player owns.
    const bool owned = t->isUnlocked;
    if (lockedNote) lockedNote->setActive(!owned);
    if (truckName) truckName->text = t->name;
    // A copy, because LevelOf takes a non-const reference and the truck is const here.
    TruckData::UpgradesData levels = t->upgData;
    // The highest level there is. With 5 prices top is 4: levels 0 to 3 cost upgPrices[0] to
    // upgPrices[3], and level 4 reads MAX.
    const int top = static_cast<int>(upgPrices.size()) - 1;
    for (Upgrade& r : upgrades) {
        const int l = LevelOf(levels, r.type);
        r.level = l;
        if (r.levelText) r.levelText->text = "LEVEL " + std::to_string(l);
        if (l < top) {
            const int price = upgPrices[static_cast<size_t>(l)];
            if (r.priceText) r.priceText->text = Wallet::Amount(price);
            if (r.buyButton) {
                // Needed because the truck shown before may have been at the top level, which
                // hides the button.
                r.buyButton->gameObject().setActive(true);
                r.buyButton->interactable = owned && Wallet(dc).canAfford(price);
                if (auto* tag = r.buyButton->gameObject().getComponent<PriceTag>())
                    tag->price = owned ? price : -1;
            }
        } else {
            if (r.buyButton) r.buyButton->gameObject().setActive(false);
            if (r.levelText) r.levelText->text = "MAX";
        }
    }
}

void UpgradesMaster::BuyUpgrade(int i) {
    if (!dc || i < 0 || i >= static_cast<int>(upgrades.size())) {
        hw::Log::Warning("UpgradesMaster: no upgrade row " + std::to_string(i));
        return;
    }
    // The upgrade is for the truck the panel names; the truck being driven takes
    // it at once only when it is that truck.
    TruckData* shown = shownTruck();
    if (!shown || !shown->isUnlocked) return;
    const Upgrade& r = upgrades[static_cast<size_t>(i)];
    // The same limit as in UpdateInfo, checked again because this method can be called without the
    // button: with 5 prices, level 4 is refused.
    if (r.level < 0 || r.level + 1 >= static_cast<int>(upgPrices.size())) return;
    // r.level is still the old level, which is the index of the price for the next one. A failed
    // payment leaves the level as it was.
    if (!Wallet(dc).pay(upgPrices[static_cast<size_t>(r.level)])) return;
    // Raises the level in the game data; the row's own copy catches up in UpdateInfo.
    ++LevelOf(shown->upgData, r.type);
    dc->saveContainer();
    UpdateInfo();
    // Comes after the level is raised, so the running drive is told only once the new value is in
    // the data.
    if (GameMaster::instance && shownIndex() == dc->lastTruck)
        GameMaster::instance->ApplyUpgrades();
}

std::vector<int> UpgradesMaster::LoadPrices() {
    return UpgradePrices::Asset();
}

const hw::ExposedType& UpgradesMaster::Upgrade::Exposed() {
    static const auto table = hw::Exposure<Upgrade>("Upgrade")
                                  .field("type", &Upgrade::type)
                                  .field("level", &Upgrade::level)
                                  .field("levelText", &Upgrade::levelText)
                                  .field("priceText", &Upgrade::priceText)
                                  .field("buyButton", &Upgrade::buyButton);
    return table;
}

const hw::ExposedType& UpgradesMaster::Exposed() {
    static const auto table = hw::Exposure<UpgradesMaster>("UpgradesMaster")
                                  .field("upgrades", &UpgradesMaster::upgrades)
                                  .field("upgPrices", &UpgradesMaster::upgPrices)
                                  .readOnly("truckName", &UpgradesMaster::truckName)
                                  .operation("UpdateInfo", &UpgradesMaster::UpdateInfo)
                                  .operation("BuyUpgrade", &UpgradesMaster::BuyUpgrade);
    return table;
}

}  // namespace haulway
