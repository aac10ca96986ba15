#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace haulway {

class Waypoint;

// Switches the light source on its object between red and green every 10
// seconds, the first time 7 seconds after creation. The lamp shows the light's
// state from the start, and every waypoint bound to the light reads each change
// in the frame it happens.
class TrafficLight : public hw::Behaviour {
  public:
    hw::Vec4 color0{1.f, 0.f, 0.f, 1.f};  // red
    hw::Vec4 color1{0.f, 1.f, 0.f, 1.f};  // green
    float Timer = 0.f;
    float coolDown = 0.f;
    bool redLight = true;

    void changeColour();

    // Whether the light is red now.
    bool isRed() const { return redLight; }
    // Seconds until the next switch.
    float secondsToSwitch() const { return Timer; }
    // Whether the light is red now or turns red within `seconds`.
    bool redWithin(float seconds) const { return redLight || Timer < seconds; }

    // Makes `waypoint` follow this light: it takes the state now and at every change.
    void bind(Waypoint& waypoint);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Shows the state on the lamp and hands it to the bound waypoints.
    void publish();

    std::vector<hw::Handle<Waypoint>> followers_;
    bool published_ = true;
};

}  // namespace haulway
