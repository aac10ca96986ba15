#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/input/TiltSteering.h"
#include "engine/ui/ArrowButtons.h"
#include "engine/ui/PedalButton.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/vehicle/VehicleDriver.h"

namespace hw {

// The person at the wheel: merges every source of theirs into one DrivingInput.
// The keyboard and a gamepad always drive, whichever touch mode is chosen; the
// touch controls of the mode (the on-screen wheel, the arrows, or tilt) steer
// while no key or stick does, so a phone held a little askew never fights a
// gamepad; the pedals and the keys or triggers give throttle and brake, the
// further pressed winning. Nothing held gives nothing: the truck coasts.
//
// It also shows the touch controls of the chosen mode and the wheel's picture,
// whether or not it sits in a vehicle's seat now.
class PlayerDriver : public VehicleDriver {
  public:
    bool useTilt = false;              // steer by tilting the device
    bool useSteeringWheel = true;      // the on-screen wheel; off = the arrows
    std::string steeringWheelPicture;  // drawn on the wheel; empty = no wheel shown
    TiltSteering tilt;

    // The driving screen's controls.
    Handle<PedalButton> gasPedal;
    Handle<PedalButton> brakePedal;
    Handle<SteeringWheelControl> steeringWheel;
    Handle<ArrowButtons> arrowButtons;
    Handle<PedalButton> hornButton;

    DrivingInput controls() override;
    void Update() override;

    static const ExposedType& Exposed();

  private:
    // The touch mode's steering: tilt, the wheel or the arrows.
    float touchSteer() const;
};

}  // namespace hw
