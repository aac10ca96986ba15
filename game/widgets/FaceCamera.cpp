/*
 * Yaws its object in LateUpdate from the flat offset between it and the main camera.
 */
#include "game/widgets/FaceCamera.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace haulway {

void FaceCamera::LateUpdate() {
    const hw::GameObject* camera = engine().findWithTag("MainCamera");
    if (!camera) return;
    const hw::Vec3 away = transform().position() - camera->transform().position();
    // Nearer than 0.001 units on the flat there is no usable direction, so the last rotation
    // stays.
    if (away.x * away.x + away.z * away.z < 1e-6f) return;
    // The offset runs from camera to object, so +z is turned away: an offset of (1, 0) in x and z
    // gives 90 degrees.
    transform().setRotation(hw::math::Euler(0.f, glm::degrees(std::atan2(away.x, away.z)), 0.f));
}

const hw::ExposedType& FaceCamera::Exposed() {
    static const auto table = hw::Exposure<FaceCamera>("FaceCamera");
    return table;
}

}  // namespace haulway
