#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace haulway {

class Autopilot;
class DriveLog;

// Plays a career by itself, job after job, with the autopilot at the wheel: at a mission
// point it takes the best-paid offer and drives it to its delivery point; between jobs it
// refuels and repairs when it must (so that the next job never runs the tank dry), buys an
// upgrade in the garage when the cash allows with a reserve to spare, and drives to a
// mission point of the city for the next offers. Its events go to the drive's log, one
// line each with the game clock. It works the game's own controls (the offer screen's
// TAKE, the station offer's button, the garage's), as a player would.
class CareerDemo : public hw::Behaviour {
  public:
    // Cash kept in hand when buying: the next refuel and repair, and a ticket or two.
    int reserve = 2500;
    float refuelBelow = 0.55f;  // share of the tank
    float repairBelow = 0.5f;   // share of the truck's health

    // The engine's demo, made on first use; it lasts across scene loads.
    static CareerDemo& Of(hw::Engine& engine);

    // One line of what the career came to: game time, kilometres, jobs, earnings,
    // spending, cash, crashes, tickets.
    std::string summary() const;

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;

  private:
    enum class Step { START, NEXT, TO_POINT, JOB, TO_STATION, FILLING };
    void next();
    // Sends the truck to a station when it must repair, or refuel for `metresAhead` of road
    // (or below the refuel share); false when it need not.
    bool toStation(float metresAhead);
    // Whether the tank is below the refuel share, or would not last `metresAhead` of road,
    // and the cash pays a refuel.
    bool mustRefuel(float metresAhead) const;
    // Litres a way of `metres` may take, with the reserve, for a tank of `tank` litres.
    static float FuelFor(float metres, float tank);
    void takeBestOffer();
    void goTo(const std::string& target);
    bool closeScreens();
    void buyUpgrade();
    Autopilot& pilot();
    DriveLog& log();

    Step step_ = Step::START;
    bool repairing_ = false;  // at a repair station, else a fuel station
    float before_ = 0.f;      // fuel or health when the filling began
    int cashBefore_ = 0;
    float waited_ = 0.f;
    float retryIn_ = 0.f;  // seconds before a goal the autopilot gave up on is tried again
    int jobs_ = 0;
    bool lostSeen_ = false;
    hw::Handle<Autopilot> pilot_;
    hw::Handle<DriveLog> log_;
    std::string lastPoint_;
};

}  // namespace haulway
