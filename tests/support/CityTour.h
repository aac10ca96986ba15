#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "game/autopilot/Autopilot.h"
#include "game/save/DataContainer.h"
#include "game/world/TilesMaster.h"

namespace haulway::testing {

// Drives the player's truck round the cities for long headless runs, by the autopilot:
// from each city on to the next of a ring through all ten, by road, through the traffic
// and the lights. It never moves the truck by hand; a leg the autopilot gives up on is
// counted and the tour goes on to the next city.
class CityTour {
  public:
    explicit CityTour(hw::Engine& engine) : engine_(engine) {}

    // Sends the autopilot on when it has arrived (or given up); call it every frame.
    void drive() {
        Autopilot& pilot = Autopilot::Of(engine_);
        if (pilot.engaged() && pilot.state() != Autopilot::State::ARRIVED &&
            pilot.state() != Autopilot::State::STUCK)
            return;
        if (pilot.state() == Autopilot::State::STUCK) ++stuck_;
        const TilesMaster* tm = TilesMaster::instance.get();
        if (!tm || !tm->activeCity) return;  // between cities: on with the leg it drives
        const std::string here(DataContainer::LocationName(tm->activeCity->location));
        size_t i = 0;
        while (i < Ring.size() && Ring[i] != here)
            ++i;
        const std::string next = Ring[(i + 1) % Ring.size()];
        auto goal = AutopilotGoal::Resolve(engine_, next);
        if (auto* g = std::get_if<AutopilotGoal>(&goal)) {
            pilot.driveTo(std::move(*g));
            ++legs_;
        }
    }
    int legs() const { return legs_; }
    int timesStuck() const { return stuck_; }

  private:
    // Each city's next is one of its neighbours.
    inline static const std::vector<std::string> Ring = {"LYON",     "GENEVA",  "BERN",  "ZURICH",
                                                         "MUNICH",   "NEWCITY", "MILAN", "TURIN",
                                                         "GRENOBLE", "DIJON"};

    hw::Engine& engine_;
    int legs_ = 0;
    int stuck_ = 0;
};

}  // namespace haulway::testing
