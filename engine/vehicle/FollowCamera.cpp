/*
 * Works out where the camera should stand and look from the target's transform, then either eases
 * there in LateUpdate or jumps there in snap. Both go through place, which moves the camera
 * further off while a trailer is shown.
 */
#include "engine/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/vehicle/TrailerWheels.h"

namespace hw {

bool FollowCamera::towing() const {
    GameObject* t = target.get();
    if (!t) return false;
    // The search runs only when the target changes; whether a trailer is active is tested on each
    // call, so showing or hiding one takes effect at once.
    if (scanned_ != t) {
        scanned_ = t;
        std::vector<TrailerWheels*> found;
        t->getComponentsInChildren<TrailerWheels>(found, true);
        trailers_.assign(found.begin(), found.end());
    }
    return std::any_of(trailers_.begin(), trailers_.end(),
                       [](const auto& w) { return w && w->isActiveAndEnabled(); });
}

// Needs a target, which both callers check first. With the defaults, towing moves the camera from
// 14 to 23 metres behind and from 6.5 to 9.5 above.
void FollowCamera::place(Vec3& eye, Vec3& focus) {
    const bool towed = towing();
    Camera::FollowPlacement(target->transform(), distance + (towed ? towingDistance : 0.f),
                            height + (towed ? towingHeight : 0.f), lookAhead, eye, focus);
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    Vec3 eye, focus;
    place(eye, focus);
    const float dt = engine().time().deltaTime;
    // The exponential makes the easing independent of frame rate: two half-length frames cover the
    // same share of the gap as one whole frame. Damping 5 over 0.1 seconds covers about 39
    // percent.
    const float k = damping <= 0.f ? 1.f : 1.f - std::exp(-damping * dt);
    const Vec3 p = glm::mix(transform().position(), eye, k);
    transform().setPosition(p);
    // With the eye almost on the focus there is no direction to look in, so the old rotation
    // stays.
    if (glm::length(focus - p) > 1e-3f) transform().lookAt(focus);
}

void FollowCamera::snap() {
    if (!target) return;
    Vec3 eye, focus;
    place(eye, focus);
    transform().setPosition(eye);
    if (glm::length(focus - eye) > 1e-3f) transform().lookAt(focus);
}

const ExposedType& FollowCamera::Exposed() {
    static const auto type =
        Exposure<FollowCamera>("FollowCamera")
            .readOnly("target", &FollowCamera::target)
            .field("distance", &FollowCamera::distance)
            .field("height", &FollowCamera::height)
            .field("lookAhead", &FollowCamera::lookAhead)
            .field("damping", &FollowCamera::damping)
            .field("towingDistance", &FollowCamera::towingDistance)
            .field("towingHeight", &FollowCamera::towingHeight)
            .property("towing", [](const FollowCamera& c) { return c.towing(); })
            .property(
                "enabled", [](const FollowCamera& c) { return c.enabled(); },
                [](FollowCamera& c, bool on) { c.setEnabled(on); })
            .operation("snap", &FollowCamera::snap);
    return type;
}

}  // namespace hw
