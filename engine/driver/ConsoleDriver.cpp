/*
 * Supplies a stored DrivingInput to a vehicle until it is released. hold stores the input and
 * calls keepSeat, which FixedUpdate repeats while holding, so a replaced vehicle is found again by
 * its tag. keepSeat remembers the driver it displaces, for release to put back.
 */
#include "engine/driver/ConsoleDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"

namespace hw {
namespace {

constexpr const char* ObjectName = "ConsoleDriver";

}  // namespace

ConsoleDriver& ConsoleDriver::Of(Engine& engine, std::string_view tag) {
    if (GameObject* o = engine.find(ObjectName))
        if (auto* d = o->getComponent<ConsoleDriver>(); d && d->vehicleTag == tag) return *d;
    GameObject& o = engine.createObject(ObjectName);
    o.surviveSceneLoads();
    auto& d = o.addComponent<ConsoleDriver>();
    d.vehicleTag = tag;
    return d;
}

void ConsoleDriver::hold(const DrivingInput& input) {
    held_ = input;
    holding_ = true;
    keepSeat();
}

void ConsoleDriver::release() {
    holding_ = false;
    held_ = {};
    // The former driver returns only if this one still drives the vehicle; a driver seated since
    // then is left in place.
    if (VehicleController* v = vehicle_.get(); v && drives(*v)) {
        v->driver = displaced_;
    }
    vehicle_.reset();
    displaced_.reset();
}

void ConsoleDriver::FixedUpdate() {
    if (holding_) keepSeat();
}

void ConsoleDriver::keepSeat() {
    if (vehicleTag.empty()) return;
    // Leaving early also protects displaced_: taking the seat again would record this driver as
    // the one it displaced.
    if (VehicleController* v = vehicle_.get(); v && drives(*v)) return;
    vehicle_.reset();
    // Takes the first tagged object that has a VehicleController; with none, the next physics step
    // tries again while holding.
    for (GameObject* o : engine().findAllWithTag(vehicleTag))
        if (auto* v = o->getComponent<VehicleController>()) {
            vehicle_ = v;
            break;
        }
    if (!vehicle_) return;
    displaced_ = vehicle_->driver;
    takeSeat(*vehicle_);
}

const ExposedType& ConsoleDriver::Exposed() {
    static const auto type =
        Exposure<ConsoleDriver>("ConsoleDriver")
            .field("vehicleTag", &ConsoleDriver::vehicleTag)
            .property("holding", [](const ConsoleDriver& d) { return d.holding(); })
            .property("steer", [](const ConsoleDriver& d) { return d.held().steer; })
            .property("throttle", [](const ConsoleDriver& d) { return d.held().throttle; })
            .property("brake", [](const ConsoleDriver& d) { return d.held().brake; });
    return type;
}

}  // namespace hw
