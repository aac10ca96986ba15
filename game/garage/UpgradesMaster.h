#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace haulway {

class DataContainer;

// The upgrade panel: one row per kind of upgrade of the truck the garage shows,
// with its level, the price of the next level and the button that buys it.
// Upgrades are sold only for a truck the player owns; for any other truck the
// rows are locked and the panel says why.
class UpgradesMaster : public hw::Behaviour {
  public:
    class Upgrade {
      public:
        enum class UpgTypes { FUEL, ENGINE, CAPACITY };

        UpgTypes type = UpgTypes::FUEL;
        hw::Handle<hw::Text> levelText;
        int level = 0;
        hw::Handle<hw::Text> priceText;
        hw::Handle<hw::Button> buyButton;

        static const hw::ExposedType& Exposed();
    };

    std::vector<Upgrade> upgrades;
    std::vector<int> upgPrices;  // upgPrices[L]: from level L to L + 1; the last is never charged
    DataContainer* dc = nullptr;

    // Shown instead of the buy buttons while the garage shows a truck not owned.
    hw::Handle<hw::GameObject> lockedNote;
    // Names the truck whose levels the panel shows.
    hw::Handle<hw::Text> truckName;

    void UpdateInfo();
    void BuyUpgrade(int i);

    // The price table of the assets folder's upgrades.json; throws ContentError.
    static std::vector<int> LoadPrices();

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;

  private:
    // The truck the garage shows and its index in the table, or null and -1.
    class TruckData* shownTruck() const;
    int shownIndex() const;
};

}  // namespace haulway
