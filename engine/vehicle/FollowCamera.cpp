/*
 * Works out where the camera should stand behind its target, eases part of the way there, then
 * shortens the line from a point above the target if rays along it hit something. The result is
 * written to the camera's transform, which is also where the next frame's easing starts. A snap
 * takes the same path without the easing. Both entry points return early when there is no target,
 * and the placing helpers rely on that because they dereference it unchecked.
 */
#include "engine/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/vehicle/TrailerWheels.h"

namespace hw {

bool FollowCamera::towing() const {
    GameObject* t = target.get();
    if (!t) return false;
    // The search runs once per target, but the active state is asked on each call, so showing or
    // hiding a trailer counts at once without a new search.
    if (scanned_ != t) {
        scanned_ = t;
        std::vector<TrailerWheels*> found;
        t->getComponentsInChildren<TrailerWheels>(found, true);
        trailers_.assign(found.begin(), found.end());
    }
    return std::any_of(trailers_.begin(), trailers_.end(),
                       [](const auto& w) { return w && w->isActiveAndEnabled(); });
}

void FollowCamera::place(Vec3& eye, Vec3& focus) {
    const bool towed = towing();
    Camera::FollowPlacement(target->transform(), distance + (towed ? towingDistance : 0.f),
                            height + (towed ? towingHeight : 0.f), lookAhead, eye, focus);
}

Vec3 FollowCamera::pivot() const {
    return target->transform().position() + Vec3(0.f, pivotHeight, 0.f);
}

Vec3 FollowCamera::unobstructed(const Vec3& from, const Vec3& wanted) const {
    PhysicsWorld* physics = PhysicsWorld::Find(engine());
    const Vec3 line = wanted - from;
    const float length = glm::length(line);
    // A line under a millimetre long gives no usable direction to divide out below.
    if (!physics || length < 1e-3f) return wanted;
    const Vec3 dir = line / length;
    // A bundle of rays as wide as the near plane and the clearance around it: the middle
    // one and one off each side and above and below.
    const Vec3 side = glm::length(glm::cross(dir, math::Up)) > 1e-3f
                          ? glm::normalize(glm::cross(math::Up, dir))
                          : math::Right;
    // A vertical dir has no cross product with Up, hence the fallback to Right above. Both inputs
    // are perpendicular unit vectors, so this needs no normalising.
    const Vec3 up = glm::cross(dir, side);
    const Camera* camera = gameObject().getComponent<Camera>();
    const float nearClip = camera ? camera->nearClip : 0.3f;
    // With these fallbacks and a clearance of 0.5, half comes to 0.3 * tan(30 degrees) * 2.1 +
    // 0.5, about 0.86 m.
    const float fov = camera ? camera->fieldOfView : 60.f;
    // Half the near plane's diagonal on a wide screen, and the clearance around it.
    const float half = nearClip * std::tan(glm::radians(0.5f * fov)) * 2.1f + clearance;
    const GameObject* own = target.get();
    // The rays run on past the wanted place by the clearance, so a wall just behind the camera
    // counts too. This starting value means that nothing was hit.
    float nearest = length + clearance;
    std::vector<RaySegment> rays;
    for (const Vec3& offset : {Vec3(0.f), side * half, -side * half, up * half, -up * half})
        rays.push_back({from + offset, dir, length + clearance});
    // The target's own colliders (its body, its trailer) never stand in the way.
    std::vector<std::optional<RaycastHit>> hits;
    if (own) {
        physics->raycastsPast(*own, rays, obstacles, hits);
    } else {
        for (const RaySegment& r : rays)
            hits.push_back(physics->raycast(r.origin, r.direction, r.maxDistance, obstacles));
    }
    for (const auto& hit : hits)
        if (hit) nearest = std::min(nearest, hit->distance);
    if (nearest >= length + clearance) return wanted;
    // With length 14 and clearance 0.5, a hit at 10 puts the camera at 9.5. A hit at 1 would give
    // 0.5, which nearestDistance raises to 2. Capping both by length keeps the camera from going
    // beyond the wanted place.
    return from +
           dir * std::max(std::min(nearest - clearance, length), std::min(nearestDistance, length));
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    Vec3 eye, focus;
    place(eye, focus);
    const float dt = engine().time().deltaTime;
    // The exponential makes the easing independent of frame rate: two steps of 0.02 s close as
    // much of a fixed gap as one of 0.04 s. At damping 5, a 0.02 s step closes about 9.5 percent.
    const float k = damping <= 0.f ? 1.f : 1.f - std::exp(-damping * dt);
    // Eased towards its place, then at once in front of whatever stands in the way; from
    // there it eases back out.
    const Vec3 eased = glm::mix(transform().position(), eye, k);
    const Vec3 p = unobstructed(pivot(), eased);
    // Compared with the eased place, not with eye, so that ordinary lag behind the target does not
    // count as being pulled in.
    pulledIn_ = glm::length(p - eased) > 1e-3f;
    transform().setPosition(p);
    // With the focus almost at the camera there is no direction to look in, so the old rotation
    // stays.
    if (glm::length(focus - p) > 1e-3f) transform().lookAt(focus);
}

void FollowCamera::snap() {
    if (!target) return;
    Vec3 eye, focus;
    place(eye, focus);
    const Vec3 p = unobstructed(pivot(), eye);
    pulledIn_ = glm::length(p - eye) > 1e-3f;
    transform().setPosition(p);
    if (glm::length(focus - p) > 1e-3f) transform().lookAt(focus);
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
            .field("clearance", &FollowCamera::clearance)
            .property("pulledIn", [](const FollowCamera& c) { return c.pulledIn(); })
            .property("towing", [](const FollowCamera& c) { return c.towing(); })
            .property(
                "enabled", [](const FollowCamera& c) { return c.enabled(); },
                [](FollowCamera& c, bool on) { c.setEnabled(on); })
            .operation("snap", &FollowCamera::snap);
    return type;
}

}  // namespace hw
