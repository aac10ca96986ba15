/*
 * Shows a station's offer label while a collider tagged "Player" is in the trigger. The label
 * comes from the drive's services, chosen by repairStation, and is fetched on enabling or else at
 * the first entry.
 */
#include "game/truck/GasRepairStation.h"

#include "engine/physics/Collider.h"
#include "game/base/DriveServices.h"

namespace haulway {

void GasRepairStation::OnEnable() {
    // Without drive services the label stays as it is, so an entry can try again.
    if (const DriveServices* drive = DriveServices::Of(engine()))
        stationLabel = drive->stationOffer(repairStation);
}

void GasRepairStation::OnTriggerEnter(hw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A station built before the driving screen takes its offer on first use.
    if (!stationLabel) OnEnable();
    if (stationLabel) stationLabel->setActive(true);
}

void GasRepairStation::OnTriggerExit(hw::Collider& other) {
    // Trailer colliders are tagged "Trailer", so the offer goes when the truck itself leaves, even
    // if its trailer is still inside.
    if (other.gameObject().compareTag("Player") && stationLabel) stationLabel->setActive(false);
}

const hw::ExposedType& GasRepairStation::Exposed() {
    static const auto table = hw::Exposure<GasRepairStation>("GasRepairStation")
                                  .field("stationLabel", &GasRepairStation::stationLabel)
                                  .field("repairStation", &GasRepairStation::repairStation);
    return table;
}

}  // namespace haulway
