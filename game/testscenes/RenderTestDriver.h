#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace haulway {

// Drives the render test scene: moves the "Player" box round the road loop and
// switches the scene between day and night.
class RenderTestDriver : public hw::Behaviour {
  public:
    std::vector<hw::Vec3> path;  // closed loop of the road's centre line, on the right lane
    float speed = 14.f;          // metres per second
    float distance = 0.f;        // along the loop
    hw::Handle<hw::GameObject> player;
    hw::Handle<hw::GameObject> sun;
    std::vector<hw::Handle<hw::GameObject>> nightLights;  // headlights, street lamps, windows

    bool night() const { return night_; }
    void setNight(bool night);
    // Places the player at `distance` along the loop.
    void place();

    void Update() override;

    static const hw::ExposedType& Exposed();

  private:
    bool night_ = false;
};

}  // namespace haulway
