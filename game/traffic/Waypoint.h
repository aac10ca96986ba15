#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace haulway {

class ShownWaypoints;
class TrafficLight;

// A node of the traffic graph. Unless `manual`, it finds its neighbours itself
// when it starts, by ray casts along its own axes: slot 0 ahead, 1 behind,
// 2 right, 3 left, and with `VertNode` 4 above and 5 below.
class Waypoint : public hw::Behaviour {
  public:
    std::vector<hw::Handle<hw::GameObject>> possibleNodes;
    float searchRange = 10.f;
    bool manual = false;
    bool actionNode = false;
    bool VertNode = false;
    bool trafficNode = false;
    hw::Handle<hw::GameObject> trafficLight;
    bool redLight = false;
    bool noCollisions = true;

    // Binds the waypoint to the light on `trafficLight` and copies its state; from
    // then on the light hands over every change in the frame it happens. Runs at
    // creation.
    void TrafficLightCheck();

    // The light that governs this waypoint, if it is a traffic node and the light is there.
    TrafficLight* light() const;
    // Whether cars must stop short of this waypoint: its light reads red, or turns red
    // within `seconds` (the time a car needs to get there).
    bool holdsTraffic(float seconds = 0.f) const;

    static const hw::ExposedType& Exposed();

  protected:
    // Creation is split: what needs only this object happens at once, the
    // linking waits for Start so that every waypoint of the scene has its
    // collider in place before any ray is cast.
    void Awake() override;
    void Start() override;
    // A shown waypoint is one the traffic sphere can hold.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class ShownWaypoints;
    static constexpr size_t NotShown = std::numeric_limits<size_t>::max();

    void Link();
    void LinkSlot(const hw::Vec3& position, const hw::Vec3& direction, size_t slot);
    ShownWaypoints& shown();

    ShownWaypoints* shown_ = nullptr;
    size_t shownGroup_ = NotShown, shownIndex_ = 0;  // its place in the index
};

}  // namespace haulway
