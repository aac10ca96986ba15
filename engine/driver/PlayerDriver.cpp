/*
 * Merges keys, stick, tilt and on-screen controls into one DrivingInput whenever controls is
 * called, while Update shows or hides the on-screen steering to suit the chosen mode. touchSteer
 * and Update read the same two flags, so a mode changed at run time alters both what steers and
 * what is visible.
 */
#include "engine/driver/PlayerDriver.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"

namespace hw {
namespace {

// Update asks for the same state again and again, so setActive is called only on a real change.
void SetActive(GameObject& o, bool active) {
    if (o.activeSelf() != active) o.setActive(active);
}

// A missing or hidden pedal reads 0, so hiding one cannot leave it pressed.
float Level(const Handle<PedalButton>& pedal) {
    return pedal && pedal->isActiveAndEnabled() ? pedal->inputLevel() : 0.f;
}

}  // namespace

float PlayerDriver::touchSteer() const {
    if (useTilt) return tilt.steer(InputSystem::Of(engine()).acceleration());
    if (useSteeringWheel)
        return steeringWheel && steeringWheel->isActiveAndEnabled() ? steeringWheel->steer() : 0.f;
    return arrowButtons && arrowButtons->isActiveAndEnabled() ? arrowButtons->steer() : 0.f;
}

DrivingInput PlayerDriver::controls() {
    const InputSystem& input = InputSystem::Of(engine());
    DrivingInput in;
    const float keysOrStick = input.getAxis("steer");
    // A non-zero axis replaces touch steering instead of adding to it: an axis of 0.2 wins over a
    // wheel turned to 1.
    in.steer = keysOrStick != 0.f ? keysOrStick : touchSteer();
    // The stronger source counts, not the sum: an axis of 0.3 and a pedal at 0.8 give 0.8.
    in.throttle = std::max(input.getAxis("throttle"), Level(gasPedal));
    in.brake = std::max(input.getAxis("brake"), Level(brakePedal));
    in.horn = input.getButton("horn") ||
              (hornButton && hornButton->isActiveAndEnabled() && hornButton->isPressed());
    return in;
}

void PlayerDriver::Update() {
    // Tilt steers alone; otherwise the wheel (when it has a picture to draw) or the arrows.
    const bool wheelShown = !useTilt && useSteeringWheel && !steeringWheelPicture.empty();
    // Tests the flag, not wheelShown: a chosen wheel without a picture hides both controls, and
    // the arrows do not step in.
    const bool arrowsShown = !useTilt && !useSteeringWheel;
    if (SteeringWheelControl* w = steeringWheel.get()) {
        if (Image* image = w->gameObject().getComponent<Image>())
            if (!steeringWheelPicture.empty()) image->picture = steeringWheelPicture;
        SetActive(w->gameObject(), wheelShown);
    }
    if (ArrowButtons* a = arrowButtons.get()) SetActive(a->gameObject(), arrowsShown);
}

const ExposedType& PlayerDriver::Exposed() {
    using P = PlayerDriver;
    // The tilt values go through getters because they lie inside tilt, where a pointer to a member
    // of PlayerDriver cannot reach.
    static const auto type =
        Exposure<P>("PlayerDriver")
            .field("useTilt", &P::useTilt)
            .field("useSteeringWheel", &P::useSteeringWheel)
            .field("steeringWheelPicture", &P::steeringWheelPicture)
            .property("tiltSensitivity", [](const P& d) { return d.tilt.sensitivity; })
            .property("tiltDeadZone", [](const P& d) { return d.tilt.deadZone; })
            .readOnly("gasPedal", &P::gasPedal)
            .readOnly("brakePedal", &P::brakePedal)
            .readOnly("steeringWheel", &P::steeringWheel)
            .readOnly("arrowButtons", &P::arrowButtons)
            .readOnly("hornButton", &P::hornButton);
    return type;
}

}  // namespace hw
