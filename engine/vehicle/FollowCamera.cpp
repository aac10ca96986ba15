#include "engine/vehicle/FollowCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace hw {

void FollowCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 eye, focus;
    Camera::FollowPlacement(t->transform(), distance, height, lookAhead, eye, focus);
    const float dt = engine().time().deltaTime;
    const float k = damping <= 0.f ? 1.f : 1.f - std::exp(-damping * dt);
    const Vec3 p = glm::mix(transform().position(), eye, k);
    transform().setPosition(p);
    if (glm::length(focus - p) > 1e-3f) transform().lookAt(focus);
}

void FollowCamera::snap() {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 eye, focus;
    Camera::FollowPlacement(t->transform(), distance, height, lookAhead, eye, focus);
    transform().setPosition(eye);
    if (glm::length(focus - eye) > 1e-3f) transform().lookAt(focus);
}

const ExposedType& FollowCamera::Exposed() {
    static const auto type = Exposure<FollowCamera>("FollowCamera")
                                 .readOnly("target", &FollowCamera::target)
                                 .field("distance", &FollowCamera::distance)
                                 .field("height", &FollowCamera::height)
                                 .field("lookAhead", &FollowCamera::lookAhead)
                                 .field("damping", &FollowCamera::damping)
                                 .property(
                                     "enabled", [](const FollowCamera& c) { return c.enabled(); },
                                     [](FollowCamera& c, bool on) { c.setEnabled(on); })
                                 .operation("snap", &FollowCamera::snap);
    return type;
}

}  // namespace hw
