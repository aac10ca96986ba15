#pragma once

#include <memory>

namespace hw {
class Engine;
struct Template;
}  // namespace hw

namespace haulway {

struct TrafficCars;

// Registers "TrafficTest": a ring road with a traffic light, cars of the pool on
// both lanes, walkers on the pavement, a parked truck, ground to click on for
// more walkers, the frame-rate meter and a button on to the menu.
void RegisterTrafficTestScene(hw::Engine& engine, std::shared_ptr<const TrafficCars> cars);

// A walker that stands, walks and runs with its clips; a click in the test view
// spawns one.
hw::Template WalkerTemplate();

}  // namespace haulway
