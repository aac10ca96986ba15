#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {
class VehicleController;
}

namespace haulway {

class Autopilot;
class TruckRescue;

// Watches a run of the game from outside and tells what happened in it, one line per
// event with the game clock (a job taken, delivered, a ticket, a crash, a lost drive, a
// held-up autopilot), and keeps the run's tallies: kilometres driven, deliveries, cash
// earned and spent, crashes, tickets, the traffic on the road. It also notes what each
// frame did (a piece entered, a car spawned, a screen opened), for the run report's
// worst frame. One lives per engine, across scene loads.
class DriveLog : public hw::Behaviour {
  public:
    // The engine's log, made on first use.
    static DriveLog& Of(hw::Engine& engine);

    // Where each event's line goes as it happens (the console of a demo); none: kept only.
    std::function<void(const std::string&)> onLine;
    // Adds an event of its own (a refuel, a purchase) with the game clock.
    void note(const std::string& text);
    // The game clock as H:MM:SS.
    std::string clock() const;

    // Tallies of the run so far.
    double metres = 0.0;
    int deliveries = 0;
    int crashes = 0;
    int tickets = 0;
    int stuck = 0;
    int rescues = 0;  // the truck put back on the road by the game
    long earned = 0, spent = 0;
    std::optional<int> cashStart;
    int cashNow = 0;
    double carFrames = 0.0;  // cars on the road, summed over the frames in play
    int carsMost = 0;
    long playFrames = 0;

    // What the last frame did, for a report of the slowest one.
    const std::vector<std::string>& frameNotes() const { return frameNotes_; }
    // Starts the notes of the next frame.
    void clearFrameNotes() { frameNotes_.clear(); }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void line(const std::string& text);
    void remember(std::string text);
    void watchTruck();
    void watchJob();

    std::vector<std::string> frameNotes_;
    hw::Handle<hw::VehicleController> vehicle_;
    int crashCount_ = 0;
    float lastHealth_ = 0.f;
    std::optional<hw::Vec3> last_;
    bool inMission_ = false;
    bool lost_ = false;
    const void* piece_ = nullptr;
    int cars_ = 0;
    int rescueCount_ = 0;
    int plans_ = 0;
    float lookAgain_ = 0.f;
    hw::Handle<Autopilot> pilot_;
    hw::Handle<TruckRescue> rescue_;
};

}  // namespace haulway
