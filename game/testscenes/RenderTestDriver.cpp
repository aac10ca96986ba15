/*
 * Carries an object round a closed path by distance travelled and switches the scene's colours and
 * lights between two moods. Update advances the distance and place() turns it into a position and
 * heading, so setting distance and calling place() moves the object without waiting for a frame.
 * The path, player, sun and night lights are filled in from outside; handles that give no object
 * are skipped.
 */
#include "game/testscenes/RenderTestDriver.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/RenderSettings.h"

namespace haulway {

void RenderTestDriver::place() {
    hw::GameObject* p = player.get();
    if (!p || path.size() < 2) return;
    float total = 0.f;
    for (size_t i = 0; i < path.size(); ++i)
        total += glm::length(path[(i + 1) % path.size()] - path[i]);
    if (total <= 0.f) return;
    // fmod keeps the sign, so a negative distance is brought back into the loop: on a loop of 100,
    // -30 stays -30 and becomes 70.
    float d = std::fmod(distance, total);
    if (d < 0.f) d += total;
    for (size_t i = 0; i < path.size(); ++i) {
        const hw::Vec3 a = path[i], b = path[(i + 1) % path.size()];
        const float len = glm::length(b - a);
        // Zero-length pieces are passed over, as they would divide by zero and have no direction
        // to face.
        if (d <= len && len > 0.f) {
            p->transform().setPosition(glm::mix(a, b, d / len));
            p->transform().setRotation(hw::math::LookRotation(b - a));
            return;
        }
        d -= len;
    }
}

void RenderTestDriver::Update() {
    // The distance is left to grow past the loop's length; place() does the wrapping.
    distance += speed * engine().time().deltaTime;
    place();
}

void RenderTestDriver::setNight(bool night) {
    // There is no early return for an unchanged value, so a first call with false still applies
    // the day settings.
    night_ = night;
    auto& rs = hw::RenderSettings::Of(engine());
    if (night) {
        rs.skyColour = {0.03f, 0.05f, 0.12f};
        rs.fogColour = {0.04f, 0.05f, 0.09f};
        rs.ambientColour = {0.06f, 0.07f, 0.12f};
        rs.fogDensity = 0.006f;
    } else {
        rs.skyColour = {0.42f, 0.64f, 0.92f};
        rs.fogColour = {0.72f, 0.8f, 0.88f};
        rs.ambientColour = {0.42f, 0.46f, 0.54f};
        rs.fogDensity = 0.0035f;
    }
    if (hw::GameObject* s = sun.get())
        if (auto* light = s->getComponent<hw::LightSource>())
            light->intensity = night ? 0.08f : 1.f;
    for (auto& h : nightLights)
        if (hw::GameObject* o = h.get()) o->setActive(night);
}

const hw::ExposedType& RenderTestDriver::Exposed() {
    static const auto type = hw::Exposure<RenderTestDriver>("RenderTestDriver")
                                 .property(
                                     "night", [](const RenderTestDriver& d) { return d.night(); },
                                     [](RenderTestDriver& d, bool n) { d.setNight(n); })
                                 .field("speed", &RenderTestDriver::speed)
                                 .field("distance", &RenderTestDriver::distance);
    return type;
}

}  // namespace haulway
