#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/autopilot/AutopilotGoal.h"
#include "game/autopilot/LanePlan.h"

namespace haulway {

class Road;

// The autopilot has stopped on its goal.
struct AutopilotArrived {
    std::string goal;
};
// The autopilot gave up: after its retries it still could not get on.
struct AutopilotStuck {
    std::string goal;
    std::string reason;
};

// A driver of the player's truck, beside the player and the console: it writes the
// truck's DrivingInput and nothing else. Given a goal it finds the way by road (out of
// the city by the exit toward it, along the road chain, into the goal's city) and drives
// the lane waypoints of the shown pieces, turning at crossings the way it goes. It keeps
// under the speed limit in force by a margin, slows for curves and before a limited
// piece, stops behind traffic on its way and at a red light (reading the light itself,
// and stopping on amber when it can), and brakes to stop on its goal. With a trailer it
// swings wide through sharp turns. Held up for long by something that does not move, it
// backs off and tries again; after its retries it stops and says so.
class Autopilot : public hw::VehicleDriver {
  public:
    enum class State { OFF, DRIVING, WAITING_AT_LIGHT, BEHIND_TRAFFIC, STOPPING, ARRIVED, STUCK };

    // Speedometer units kept under a limit in force; a negative margin drives over it.
    float speedMargin = 8.f;
    // Speedometer units kept under the truck's top speed on the open road.
    float cruiseMargin = 3.f;
    float stuckSeconds = 8.f;     // standing still while it means to drive
    float blockedSeconds = 12.f;  // behind something that does not move, before passing it
    int retries = 3;

    // The autopilot of the engine's scene, made on first use.
    static Autopilot& Of(hw::Engine& engine);
    // The scene's autopilot, or null while there is none.
    static Autopilot* Find(hw::Engine& engine);

    // Drives to `goal` from where the truck is, taking the truck's seat.
    void driveTo(AutopilotGoal goal);
    // Gives the truck back to the driver it was taken from.
    void off();

    State state() const { return state_; }
    static const char* StateName(State s);
    const AutopilotGoal& goal() const { return goal_; }
    bool engaged() const { return state_ != State::OFF; }
    // Metres of road left to the goal (along the lanes, then by road), 0 when off.
    float metresLeft() const;
    // The pieces still to drive through: the one the truck is on, the roads, the goal's.
    std::vector<std::string> route() const;
    int backOffs() const { return backOffs_; }
    int plans() const { return plans_; }  // lane plans made so far
    int timesStuck() const { return timesStuck_; }
    const std::string& stuckReason() const { return stuckReason_; }
    float targetSpeed() const { return targetSpeed_; }  // speedometer units
    // The lane plan it follows and the index of the point it heads for.
    const LanePlan* lanePlan() const { return havePlan_ ? &plan_ : nullptr; }
    size_t heading() const { return segment_; }

    hw::DrivingInput controls() override;

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Update() override;

  private:
    hw::VehicleController* truck() const;
    void keepSeat();
    void plan();
    // The next plan when the goal's piece is not shown: the waypoint where the way by
    // road enters the next piece. Null when none is known yet.
    const hw::GameObject* exitNode() const;
    void follow(const hw::VehicleController& vc, hw::DrivingInput& in);
    float allowedSpeed(const hw::VehicleController& vc, float along, bool& light, bool& traffic,
                       bool& blockedStill);
    float trafficAhead(const hw::Vec3& p, const hw::Vec3& f, float along, float v,
                       bool& blockedStill) const;
    // Whether a car comes along, or drives by, the lanes that a way starting at `at` facing
    // `f` crosses over `across` metres to its left.
    bool oncoming(const hw::Vec3& at, const hw::Vec3& f, float across) const;
    // Metres the truck (and its trailer) can back straight before it meets a fixed thing.
    float roomBehind(const hw::VehicleController& vc);
    // Metres the truck can draw straight ahead before it meets a fixed thing.
    float roomAhead(const hw::VehicleController& vc);
    void watchProgress(const hw::VehicleController& vc, float wanted, float dt);
    void giveUp(std::string reason);
    // Tells the log what the truck crashed into, for whoever looks into it.
    void noteCrash(const hw::VehicleController* vc);

    State state_ = State::OFF;
    AutopilotGoal goal_;
    LanePlan plan_;
    std::unique_ptr<PlanMemory> memory_;
    bool havePlan_ = false;
    size_t segment_ = 0;  // the plan's segment the truck is on
    float replanIn_ = 0.f;
    bool replanSoon_ = false;
    float noPlanFor_ = 0.f;
    int onwards_ = 0;  // plans on along the lane since the last way to the goal
    hw::Handle<hw::VehicleController> vehicle_;
    hw::Handle<hw::VehicleDriver> displaced_;
    float targetSpeed_ = 0.f;
    float stillFor_ = 0.f;
    float blockedFor_ = 0.f;
    float waitedFor_ = 0.f;  // standing behind a car that waits for the truck
    float backingFor_ = 0.f;
    float creepFor_ = 0.f;  // drawing straight ahead where no way fits
    float backCheck_ = 0.f;
    int backOffs_ = 0;
    int plans_ = 0;
    int tries_ = 0;
    int timesStuck_ = 0;
    std::string stuckReason_;
    bool towing_ = false;
    float towCheck_ = 0.f;
    bool limitInForce_ = true;
    int crashesSeen_ = -1;
    mutable hw::Vec3 blocker_{0.f};      // the car last seen standing in the way
    mutable bool blockerWaits_ = false;  // the car that holds the truck waits for it
    bool passing_ = false;
    hw::Vec3 heldAt_{0.f};  // where it last backed off
    // The road end by which the way leaves the piece the truck is on, kept while it is
    // there, so that the way does not swing between two exits as the truck drives.
    mutable const void* exitPiece_ = nullptr;
    mutable const Road* exitRoad_ = nullptr;
    mutable bool exitByStart_ = false;
    hw::Vec3 passBy_{0.f};
};

}  // namespace haulway
