/*
 * Seats a driver by overwriting the vehicle's one driver handle, so the previous driver needs no
 * notice.
 */
#include "engine/vehicle/VehicleDriver.h"

#include "engine/vehicle/VehicleController.h"

namespace hw {

void VehicleDriver::takeSeat(VehicleController& vehicle) {
    vehicle.driver = this;
}

bool VehicleDriver::drives(const VehicleController& vehicle) const {
    return vehicle.driver.get() == this;
}

}  // namespace hw
