#include "game/jobs/ArrowLean.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace haulway {

void ArrowLean::LateUpdate() {
    const hw::GameObject* camera = engine().findWithTag("MainCamera");
    const hw::Transform* arrow = transform().parent();
    if (!camera || !arrow) return;
    hw::Vec3 toCamera = camera->transform().position() - transform().position();
    toCamera.y = 0.f;
    if (glm::dot(toCamera, toCamera) < 1e-6f) return;
    // About the level line across the view, so that the face turns toward the camera.
    const hw::Vec3 across = glm::normalize(glm::cross(hw::math::Up, toCamera));
    transform().setRotation(glm::angleAxis(glm::radians(angle), across) * arrow->rotation());
}

const hw::ExposedType& ArrowLean::Exposed() {
    static const auto table =
        hw::Exposure<ArrowLean>("ArrowLean").field("angle", &ArrowLean::angle);
    return table;
}

}  // namespace haulway
