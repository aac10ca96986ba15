#pragma once

#include "engine/core/Behaviour.h"
#include "engine/vehicle/DrivingInput.h"

namespace hw {

class VehicleController;

// Whoever drives a vehicle: the player's devices and touch controls, the
// automation console, an autopilot. A vehicle has one driver's seat; at every
// physics step it asks the driver in it for the controls, and a vehicle with
// nobody in the seat coasts.
class VehicleDriver : public Behaviour {
  public:
    // The controls for this physics step.
    virtual DrivingInput controls() = 0;

    // Takes the seat of `vehicle`; whoever sat there drives it no more.
    void takeSeat(VehicleController& vehicle);
    // True while `vehicle`'s seat is this driver's.
    bool drives(const VehicleController& vehicle) const;
};

}  // namespace hw
