/*
 * Turns the drag of one pointer round the wheel's centre into an angle, summed from small changes
 * in the pointer's direction. Pressing claims the wheel, dragging turns it, and releasing lets
 * Update bring it back to straight. Each change of the angle is followed by applyRotation, so the
 * picture matches the value that steer reads.
 */
#include "engine/ui/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hw {
namespace {

// Pointers closer than this to the centre (pixels) give no usable direction.
constexpr float kCentreRadius = 4.f;

// Brings a difference of directions into -180 up to but not including 180, the short way round. A
// pointer crossing from 179 to -179 gives -358, which becomes 2 and not almost a full turn back.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.f, 360.f);
    if (d < 0.f) d += 360.f;
    return d - 180.f;
}

}  // namespace

float SteeringWheelControl::steer() const {
    return maxAngle > 0.f ? std::clamp(angle_ / maxAngle, -1.f, 1.f) : 0.f;
}

bool SteeringWheelControl::pointerAngle(const Vec2& position, float& degrees) const {
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return false;
    UiRect r = rt->screenRect();
    Vec2 d = position - r.center();
    if (glm::length(d) < kCentreRadius) return false;
    // Screen y points down, so a growing angle turns clockwise.
    degrees = glm::degrees(std::atan2(d.y, d.x));
    return true;
}

void SteeringWheelControl::OnPointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return;
    pointer_ = e.pointerId;
    tracking_ = pointerAngle(e.position, lastPointerAngle_);
}

void SteeringWheelControl::OnDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    float a = 0.f;
    if (!pointerAngle(e.position, a)) {
        // After passing too near the centre, the next usable drag only records a direction, so the
        // wheel doesn't jump.
        tracking_ = false;
        return;
    }
    if (tracking_) {
        angle_ = std::clamp(angle_ + WrapDegrees(a - lastPointerAngle_), -maxAngle, maxAngle);
        applyRotation();
    }
    // Recorded even at full lock, so the wheel answers as soon as the pointer turns back.
    lastPointerAngle_ = a;
    tracking_ = true;
}

void SteeringWheelControl::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void SteeringWheelControl::Update() {
    if (isHeld() || angle_ == 0.f) return;
    const float step = std::max(returnSpeed, 0.f) * engine().time().deltaTime;
    // The last step lands exactly on 0 without overshooting, which also lets the early return
    // above stop the work.
    angle_ = std::abs(angle_) <= step ? 0.f : angle_ - std::copysign(step, angle_);
    applyRotation();
}

void SteeringWheelControl::OnDisable() {
    pointer_ = -1;
    angle_ = 0.f;
    applyRotation();
}

void SteeringWheelControl::applyRotation() {
    transform().setLocalEulerAngles({0.f, 0.f, angle_});
}

const ExposedType& SteeringWheelControl::Exposed() {
    static const auto type =
        Exposure<SteeringWheelControl>("SteeringWheelControl")
            .field("maxAngle", &SteeringWheelControl::maxAngle)
            .field("returnSpeed", &SteeringWheelControl::returnSpeed)
            .property("angle", [](const SteeringWheelControl& w) { return w.angle(); })
            .property("steer", [](const SteeringWheelControl& w) { return w.steer(); })
            .property("held", [](const SteeringWheelControl& w) { return w.isHeld(); });
    return type;
}

}  // namespace hw
