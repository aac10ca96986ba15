/*
 * Compares the station's price with the one last written each frame and rewrites both faces when
 * they differ, so the text is not set anew every frame.
 */
#include "game/truck/StationSign.h"

#include <string>

#include "game/truck/TruckConditionMaster.h"

namespace haulway {

void StationSign::Update() {
    const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
    // With no condition master the price is -1. As shownPrice_ starts at -2, the first update
    // still writes the bare word.
    const int price = tc ? (repairStation ? tc->repairPrice : tc->refillPrice) : -1;
    if (price != shownPrice_) letter(price);
}

void StationSign::letter(int price) {
    shownPrice_ = price;
    std::string words = repairStation ? "REPAIR" : "FUEL";
    // A price of 1500 gives "FUEL" over "$1500"; a price of 0 is shown too, as "$0".
    if (price >= 0) words += "\n$" + std::to_string(price);
    if (front) front->setText(words);
    if (back) back->setText(words);
}

const hw::ExposedType& StationSign::Exposed() {
    static const auto table =
        hw::Exposure<StationSign>("StationSign")
            .field("repairStation", &StationSign::repairStation)
            .field("front", &StationSign::front)
            .field("back", &StationSign::back)
            .property("shownPrice", [](const StationSign& s) { return s.shownPrice(); });
    return table;
}

}  // namespace haulway
