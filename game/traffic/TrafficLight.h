#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace haulway {

// Switches the light source on its object between red and green every 10
// seconds, the first time 7 seconds after creation.
class TrafficLight : public hw::Behaviour {
  public:
    hw::Vec4 color0{1.f, 0.f, 0.f, 1.f};  // red
    hw::Vec4 color1{0.f, 1.f, 0.f, 1.f};  // green
    float Timer = 0.f;
    float coolDown = 0.f;
    bool redLight = true;

    void changeColour();

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Update() override;

  private:
    void showColour(const hw::Vec4& colour);
};

}  // namespace haulway
