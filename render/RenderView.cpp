/*
 * Chooses the eye, direction, up vector and lens for a frame, then turns them into a left-handed
 * view matrix and a projection whose depth runs from -1 to 1. Whichever branch runs must set the
 * eye and forward before the view matrix is built from them.
 */
#include "render/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace hw::render {

RenderView RenderView::For(const Engine& engine, float aspect) {
    RenderView v;
    float fov = 60.f, nearClip = 0.3f;
    Vec3 up = math::Up;
    // The first live camera in creation order.
    Camera* camera = nullptr;
    if (const auto* cameras = LiveList<Camera>::Find(engine))
        cameras->forEach([&](Camera& c) {
            // The lowest serial wins, whatever order the list is walked in.
            if (!camera || c.gameObject().serial() < camera->gameObject().serial()) camera = &c;
        });
    if (camera) {
        const Transform& t = camera->transform();
        v.eye = t.position();
        v.forward = t.forward();
        up = t.up();
        fov = camera->fieldOfView;
        nearClip = camera->nearClip;
        v.farClip = camera->farClip;
    } else if (const GameObject* player = engine.findWithTag("Player")) {
        Vec3 focus;
        const Camera defaults;
        Camera::FollowPlacement(player->transform(), defaults.followDistance, defaults.followHeight,
                                defaults.lookAhead, v.eye, focus);
        v.forward = glm::normalize(focus - v.eye);
    } else {
        v.eye = Vec3(0.f, 25.f, -40.f);
        // Looks at the origin: (0, -25, 40) over its length 47.2 gives about (0, -0.53, 0.85).
        v.forward = glm::normalize(-v.eye);
    }
    v.view = glm::lookAtLH(v.eye, v.eye + v.forward, up);
    v.projection =
        glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.f ? aspect : 1.f, nearClip, v.farClip);
    return v;
}

}  // namespace hw::render
