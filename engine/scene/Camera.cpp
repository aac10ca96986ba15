/*
 * Trails a target each LateUpdate and keeps the camera in the engine's live list while it is
 * enabled. `FollowPlacement` computes the ideal eye and focus for both ways of moving:
 * `LateUpdate` eases towards that eye, `snapToTarget` jumps to it.
 */
#include "engine/scene/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace hw {

void Camera::FollowPlacement(const Transform& target, float distance, float height, float lookAhead,
                             Vec3& eye, Vec3& focus) {
    Vec3 forward = target.forward();
    // Only the heading counts, so a pitching target does not swing the camera up or down. A target
    // facing straight up or down has no heading left, and the fixed forward avoids dividing by
    // zero. With the default distances, a target at the origin facing +z gives eye (0, 7.5, -15)
    // and focus (0, 1, 12).
    forward.y = 0.f;
    float len = glm::length(forward);
    forward = len > 1e-4f ? forward / len : math::Forward;
    const Vec3 p = target.position();
    eye = p - forward * distance + Vec3(0.f, height, 0.f);
    focus = p + forward * lookAhead + Vec3(0.f, 1.f, 0.f);
}

void Camera::OnEnable() {
    LiveList<Camera>::Of(engine()).add(*this, live_);
}

void Camera::OnDisable() {
    if (auto* list = engine().system<LiveList<Camera>>()) list->remove(live_);
}

void Camera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 eye, focus;
    FollowPlacement(t->transform(), followDistance, followHeight, lookAhead, eye, focus);
    const float dt = engine().time().deltaTime;
    // The exponential makes easing independent of frame rate: at sharpness 6, a 1/60 s frame
    // covers about 9.5% of the gap, and two of them cover as much as one 1/30 s frame.
    float k = followSharpness <= 0.f ? 1.f : 1.f - std::exp(-followSharpness * dt);
    Vec3 p = glm::mix(transform().position(), eye, k);
    transform().setPosition(p);
    // Aims from the eased place, not the ideal eye; at the focus itself there is no direction to
    // look in.
    if (glm::length(focus - p) > 1e-3f) transform().lookAt(focus);
}

void Camera::snapToTarget() {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 eye, focus;
    FollowPlacement(t->transform(), followDistance, followHeight, lookAhead, eye, focus);
    transform().setPosition(eye);
    transform().lookAt(focus);
}

const ExposedType& Camera::Exposed() {
    static const auto type = Exposure<Camera>("Camera")
                                 .field("fieldOfView", &Camera::fieldOfView)
                                 .field("nearClip", &Camera::nearClip)
                                 .field("farClip", &Camera::farClip)
                                 .readOnly("target", &Camera::target)
                                 .field("followDistance", &Camera::followDistance)
                                 .field("followHeight", &Camera::followHeight)
                                 .field("followSharpness", &Camera::followSharpness);
    return type;
}

}  // namespace hw
