#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/vehicle/VehicleDriver.h"

namespace hw {

class Engine;
class VehicleController;

// Drives with a value given from outside and held until the next one: the
// automation console's `input`, a benchmark, a test. Seated in a vehicle by
// hand, it drives that one; with a `vehicleTag` it keeps the seat of the
// vehicle so tagged, also when that vehicle is replaced or a scene is loaded,
// until it is released.
class ConsoleDriver : public VehicleDriver {
  public:
    // The tag of the vehicle to keep driving; empty = only the one it was seated in.
    std::string vehicleTag;

    // The engine's console driver of the vehicle tagged `tag`: one object that
    // survives scene loads, made on first use.
    static ConsoleDriver& Of(Engine& engine, std::string_view tag);

    // Holds `input` from the next physics step on, and takes the tagged vehicle's seat.
    void hold(const DrivingInput& input);
    const DrivingInput& held() const { return held_; }
    // Gives the seat back to the driver it was taken from and stops keeping it.
    void release();
    bool holding() const { return holding_; }

    DrivingInput controls() override { return held_; }
    void FixedUpdate() override;

    static const ExposedType& Exposed();

  private:
    // Sits in the tagged vehicle's seat, remembering who sat there.
    void keepSeat();

    DrivingInput held_;
    bool holding_ = false;
    Handle<VehicleController> vehicle_;
    Handle<VehicleDriver> displaced_;
};

}  // namespace hw
