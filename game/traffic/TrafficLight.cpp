#include "game/traffic/TrafficLight.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/LightSource.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

void TrafficLight::Awake() {
    if (!gameObject().getComponent<hw::LightSource>())
        hw::Log::Warning("TrafficLight '" + gameObject().name() +
                         "' has no light source; its colour will not show");
    // The lamp shows the state the light starts in, so that the colour a driver sees
    // and what the cars obey agree from the first frame.
    publish();
    Timer = 7.f;
}

void TrafficLight::Update() {
    if (Timer > 0.f) Timer -= engine().time().deltaTime;
    // The overshoot of the last frame is dropped: each phase counts from its switch.
    if (Timer < 0.f) {
        Timer = 0.f;
        changeColour();
    } else if (Timer == 0.f) {
        changeColour();
    }
    // A state written from outside (the console) shows and binds as a switch does.
    if (redLight != published_) publish();
}

void TrafficLight::changeColour() {
    redLight = !redLight;
    Timer = 10.f;
    publish();
}

void TrafficLight::bind(Waypoint& waypoint) {
    hw::Handle<Waypoint> h(&waypoint);
    if (std::find(followers_.begin(), followers_.end(), h) == followers_.end())
        followers_.push_back(h);
    waypoint.redLight = redLight;
}

void TrafficLight::publish() {
    published_ = redLight;
    if (auto* light = gameObject().getComponent<hw::LightSource>())
        light->colour = hw::Vec3(redLight ? color0 : color1);
    // A waypoint gone, or bound to another light since, no longer follows this one.
    std::erase_if(followers_, [&](const hw::Handle<Waypoint>& w) {
        return !w || w->trafficLight.get() != &gameObject();
    });
    for (const auto& w : followers_)
        w->redLight = redLight;
}

const hw::ExposedType& TrafficLight::Exposed() {
    static const auto table = hw::Exposure<TrafficLight>("TrafficLight")
                                  .field("color0", &TrafficLight::color0)
                                  .field("color1", &TrafficLight::color1)
                                  .field("Timer", &TrafficLight::Timer)
                                  .field("coolDown", &TrafficLight::coolDown)
                                  .field("redLight", &TrafficLight::redLight)
                                  .operation("changeColour", &TrafficLight::changeColour);
    return table;
}

}  // namespace haulway
