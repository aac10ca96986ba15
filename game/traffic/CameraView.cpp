/*
 * Tests a point against a distance limit and then a horizontal view angle, leaving out height and
 * anything standing in between.
 */
#include "game/traffic/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace haulway {

bool CameraView::Sees(hw::Engine& engine, const hw::Vec3& point) {
    const hw::GameObject* o = engine.findWithTag("MainCamera");
    const hw::Camera* camera = o ? o->getComponent<hw::Camera>() : nullptr;
    if (!o) return false;
    const float fov = camera ? camera->fieldOfView : 60.f;
    const float far = std::min(SeenWithin, camera ? camera->farClip : SeenWithin);
    const hw::Transform& t = o->transform();
    hw::Vec3 to = point - t.position();
    if (glm::length(to) > far) return false;
    hw::Vec3 look = t.forward();
    // Flattened only after the distance test, so height counts toward the range but not toward the
    // angle.
    to.y = look.y = 0.f;
    if (glm::length(to) < 1e-3f) return true;
    if (glm::length(look) < 1e-3f) return false;  // looking straight down
    // Widens the vertical half angle to the widest screen: at 60 degrees, atan(tan 30 * 2.2) is
    // about 51.8, or 56.8 with the margin.
    const float half = glm::degrees(std::atan(std::tan(glm::radians(0.5f * fov)) * WidestAspect));
    return glm::dot(glm::normalize(to), glm::normalize(look)) >
           std::cos(glm::radians(std::min(half + Margin, 89.f)));
}

}  // namespace haulway
