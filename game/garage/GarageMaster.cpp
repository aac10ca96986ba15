/*
 * Keeps one index, selectedTruck, as the truck on show and redraws the widgets from the game data
 * after each change of it. Start takes the index from lastTruck, ChangeTruck moves it, and
 * BuyTruck, ChooseTruck and SelectTruckIngame act on the truck it points at, each of them
 * redrawing through ShowTruck. The shown truck and the driven one, lastTruck, are separate:
 * browsing moves only the first. UpgradesMaster reads the same index through the registered
 * instance, so it also decides which truck gets upgraded.
 */
#include "game/garage/GarageMaster.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/InterstitialAdManager.h"
#include "game/drive/GameMaster.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/save/Wallet.h"
#include "game/widgets/PriceTag.h"

namespace haulway {

RegisteredInstance<GarageMaster> GarageMaster::instance;

// to_chars without a format gives the shortest text that round-trips, where std::to_string would
// turn 120 into "120.000000". It writes no terminating null, so the string is built from the two
// pointers.
std::string GarageMaster::GeneralNumber(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

// Without game data the result is null with no log line; a bad index is logged, since
// selectedTruck is public and can be set from outside. With an empty table every index is refused.
DataContainer* GarageMaster::data() const {
    if (!dc) return nullptr;
    if (selectedTruck < 0 || selectedTruck >= static_cast<int>(dc->trucksData.size())) {
        hw::Log::Error("GarageMaster: no truck " + std::to_string(selectedTruck) + " in the table");
        return nullptr;
    }
    return dc;
}

void GarageMaster::Start() {
    dc = DataContainer::Of(engine());
    if (!dc) return;
    selectedTruck = dc->lastTruck;
    ShowTruck();
}

void GarageMaster::ShowTruck() {
    DataContainer* d = data();
    if (!d) return;
    const TruckData& t = d->trucksData[static_cast<size_t>(selectedTruck)];
    // Browsing leaves the truck to drive as it is; DRIVE THIS (or buying one) changes it.
    const bool driven = t.isUnlocked && selectedTruck == d->lastTruck;
    // A locked truck shows the buy button, an owned one the choose button, and the driven one the
    // mark, so the three can share one place on the screen.
    if (goButton) goButton->gameObject().setActive(t.isUnlocked && !driven);
    if (drivenMark) drivenMark->setActive(driven);
    if (buyButton) {
        buyButton->gameObject().setActive(!t.isUnlocked);
        if (!t.isUnlocked) {
            // A truck that costs too much keeps its price on view; the button just can't be
            // pressed.
            buyButton->interactable = Wallet(d).canAfford(t.price);
            if (auto* label = buyButton->gameObject().getComponentInChildren<hw::Text>())
                label->text = Wallet::Amount(t.price);
        }
        // -1 stands for nothing on sale, as it does for the upgrade rows.
        if (auto* tag = buyButton->gameObject().getComponent<PriceTag>())
            tag->price = t.isUnlocked ? -1 : t.price;
    }
    const ContentContainer* content = ContentContainer::Of(engine());
    // The content table may be shorter than the truck table; the picture is then left as it was.
    if (truckImage && content && selectedTruck < static_cast<int>(content->trucksContent.size()))
        truckImage->picture = content->trucksContent[static_cast<size_t>(selectedTruck)].icon;
    if (healthText) healthText->text = "HEALTH: " + GeneralNumber(t.health);
    if (speedText) speedText->text = "SPEED: " + GeneralNumber(t.speed);
    if (accelText) accelText->text = "ACCELERATION: " + GeneralNumber(t.accel);
    if (nameText) nameText->text = t.name;
    // Scales a specification against the highest in the table: with speeds 80, 100 and 120, the
    // truck of 80 fills 80 / 120, about two thirds. If no truck has a value above 0, best stays 0
    // and the bar is emptied instead of dividing by zero.
    auto bar = [&](hw::Handle<hw::Image>& image, float TruckData::*spec) {
        if (!image) return;
        float best = 0.f;
        for (const TruckData& other : d->trucksData)
            best = std::max(best, other.*spec);
        image->setFillAmount(best > 0.f ? t.*spec / best : 0.f);
    };
    bar(healthBar, &TruckData::health);
    bar(speedBar, &TruckData::speed);
    bar(accelBar, &TruckData::accel);
}

void GarageMaster::ChangeTruck(int incr) {
    if (!dc) return;
    // With 5 trucks last is 4, so a step of 3 from index 3 gives 6 and lands on 0. An empty table
    // makes last -1, and the index ends at 0 or -1, both of which data() refuses.
    const int last = static_cast<int>(dc->trucksData.size()) - 1;
    selectedTruck += incr;
    // Any overshoot lands on the far end, not wrapped by the remainder.
    if (selectedTruck > last)
        selectedTruck = 0;
    else if (selectedTruck < 0)
        selectedTruck = last;
    ShowTruck();
}

void GarageMaster::BuyTruck() {
    DataContainer* d = data();
    if (!d) return;
    TruckData& t = d->trucksData[static_cast<size_t>(selectedTruck)];
    // Payment comes first: if it fails, the truck stays locked and nothing is redrawn.
    if (!Wallet(d).pay(t.price)) return;
    t.isUnlocked = true;
    // A truck bought in the menu is the one to drive; during a drive it waits for DRIVE THIS.
    if (!duringDrive) d->lastTruck = selectedTruck;
    ShowTruck();
}

void GarageMaster::ChooseTruck() {
    if (!dc) return;
    // Set before ShowTruck, which compares the shown truck with lastTruck to swap the button for
    // the driven mark. The save comes before the ad, so the choice doesn't wait for it.
    dc->lastTruck = selectedTruck;
    ShowTruck();
    dc->saveContainer();
    if (InterstitialAdManager* ads = InterstitialAdManager::Instance()) ads->ShowAd();
}

void GarageMaster::SelectTruckIngame() {
    if (!dc) return;
    // GameMaster::ChangeTruck is given no index, so the new choice has to be in the game data
    // before it is called.
    dc->lastTruck = selectedTruck;
    ShowTruck();
    if (GameMaster* gm = GameMaster::instance.get()) {
        gm->ChangeTruck();
        gm->PauseManager();
    } else {
        hw::Log::Warning("GarageMaster: no drive to change the truck of");
    }
}

void GarageMaster::singleton() {
    instance.claim(*this);
}

const hw::ExposedType& GarageMaster::Exposed() {
    static const auto table = hw::Exposure<GarageMaster>("GarageMaster")
                                  .field("goButton", &GarageMaster::goButton)
                                  .field("buyButton", &GarageMaster::buyButton)
                                  .field("drivenMark", &GarageMaster::drivenMark)
                                  .field("truckImage", &GarageMaster::truckImage)
                                  .field("healthText", &GarageMaster::healthText)
                                  .field("speedText", &GarageMaster::speedText)
                                  .field("accelText", &GarageMaster::accelText)
                                  .field("selectedTruck", &GarageMaster::selectedTruck)
                                  .field("nameText", &GarageMaster::nameText)
                                  .readOnly("duringDrive", &GarageMaster::duringDrive)
                                  .operation("ShowTruck", &GarageMaster::ShowTruck)
                                  .operation("ChangeTruck", &GarageMaster::ChangeTruck)
                                  .operation("BuyTruck", &GarageMaster::BuyTruck)
                                  .operation("ChooseTruck", &GarageMaster::ChooseTruck)
                                  .operation("SelectTruckIngame", &GarageMaster::SelectTruckIngame);
    return table;
}

}  // namespace haulway
