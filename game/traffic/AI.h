#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

class PlayerBodies;
class Waypoint;

// Drives one road user along the waypoint graph: a traffic car or, with
// animations, a walker. Each frame it looks 15 m ahead for traffic and for the
// player's truck and trailer, slows or stops for them, turns toward the waypoint
// it heads for and moves on at its speed; within 8 m of that waypoint it picks
// the next one at random from the waypoint's list. It pauses at action waypoints
// and waits at waypoints whose traffic light reads red.
class AI : public hw::Behaviour {
  public:
    static constexpr float LookAhead = 15.f;   // metres of the look-ahead ray
    static constexpr float RayHeight = 1.f;    // the ray starts this high above the origin
    static constexpr float ArriveRange = 8.f;  // metres from a waypoint that count as there
    static constexpr float ResumeDelay = 2.f;  // seconds from a clear road to the default speed
    // A car closer than this to the one ahead (from its own origin to the other's
    // collider) stands still instead of creeping on into it.
    static constexpr float StopGap = 5.f;
    // Metres beside the car's own width that the truck must keep clear of its way.
    static constexpr float WayMargin = 0.3f;

    std::string Action = "idle";
    std::string Walk = "walk";
    std::string Run = "run";
    float speed = 0.04f;  // metres per second
    float citySpeed = 0.f;
    float highWaySpeed = 0.f;
    float damping = 6.f;
    hw::Handle<hw::GameObject> ragdoll;  // reserved
    bool inCity = true;
    hw::Handle<hw::GameObject> curNode;
    hw::Handle<hw::GameObject> preNode;
    hw::Handle<hw::GameObject> newNode;
    bool doesActions = false;
    bool dontBackTrack = false;
    bool doesAnimations = true;
    float defSpeed = 0.f;
    bool waitForMove = false;
    // The traffic-light waypoint the car stopped at while it read red; the car
    // stands until that waypoint reads green.
    hw::Handle<hw::GameObject> heldAt;
    // The traffic-light waypoint the car went on toward at green and has not reached
    // yet: a car held up on the way by traffic stops there if the light turns red.
    hw::Handle<hw::GameObject> passing;

    // How many times this car drove past a stop line's waypoint while its light read red.
    int redLightsPassed() const { return redPassed_; }

    // The list of the waypoint most recently left: that waypoint's own list, read
    // live; null before the first waypoint is reached or once it is gone.
    const std::vector<hw::Handle<hw::GameObject>>* possibleNodes() const;

    void UpdateSpeeds(bool inCityNow);
    hw::GameObject* FindNewNode();
    hw::GameObject* FindStartNode();
    hw::Routine MoveCar();
    hw::Routine DoAction();

    // A shove from the player's truck: the car slides with it, on top of its own driving,
    // until its tyres take it away (metres per second, world axes).
    hw::Vec3 shove{0.f};
    static constexpr float ShoveGrip = 6.f;  // m/s^2 the tyres take off a shove

    // Whether the car stood this frame for the player's truck or trailer ahead of it (and
    // lets it by).
    bool waitsForTruck() const { return waitsForTruck_; }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Update() override;
    // Hit by the player's truck, the car takes the truck's share of the blow.
    void OnCollisionEnter(const hw::Collision& collision) override;
    // The routines end with the object; nothing of theirs is pending any more.
    void OnDisable() override;

  private:
    // Returns whether something ahead blocks the car, and sets `speed` for it.
    bool lookAhead();
    // Whether the player's truck or trailer stands on the ground the car is about to
    // cover, up to `reach` metres on.
    bool truckInTheWay(float reach);
    // Whether a light holds the car this frame; it then stands.
    bool heldByLight();
    // Seconds the car needs to reach a waypoint it has come within ArriveRange of.
    float secondsToReach() const;
    void animate();
    void arrive(Waypoint* node);
    // The waypoint a joint links `node` to (its first entry), once that is shown.
    hw::GameObject* wayOnFrom(const hw::GameObject& node) const;

    // Counts a pass of the stop line the car last came to, once it is past it.
    void watchStopLine();

    hw::Handle<Waypoint> listOf_;
    PlayerBodies* bodies_ = nullptr;  // the engine's, kept once found
    float halfWidth_ = 0.9f;
    bool waitsForTruck_ = false;
    hw::Handle<hw::GameObject> stopLine_;
    int redPassed_ = 0;
};

}  // namespace haulway
