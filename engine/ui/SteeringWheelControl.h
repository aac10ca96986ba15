#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace hw {

// An on-screen steering wheel: a pointer that holds it turns it by dragging
// round its centre, and it springs back to straight when let go. The object's
// z angle is the wheel angle (clockwise on screen = right), so its image turns
// with it. One pointer steers at a time; others pass it by.
class SteeringWheelControl : public Behaviour, public PointerHandler {
  public:
    float maxAngle = 270.f;     // degrees either way at full lock
    float returnSpeed = 540.f;  // degrees per second back to straight after release

    // Degrees, clockwise positive, within +-maxAngle.
    float angle() const { return angle_; }
    // -1 full left .. 1 full right.
    float steer() const;
    bool isHeld() const { return pointer_ >= 0; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Update() override;

    static const ExposedType& Exposed();

  protected:
    void OnDisable() override;

  private:
    // The pointer's direction from the wheel's centre, degrees clockwise on
    // screen, or nothing when it is too near the centre to tell.
    bool pointerAngle(const Vec2& position, float& degrees) const;
    void applyRotation();

    int pointer_ = -1;
    float angle_ = 0.f;
    float lastPointerAngle_ = 0.f;
    bool tracking_ = false;
};

}  // namespace hw
