#include "game/traffic/TrafficLight.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/LightSource.h"

namespace haulway {

void TrafficLight::Awake() {
    if (!gameObject().getComponent<hw::LightSource>())
        hw::Log::Warning("TrafficLight '" + gameObject().name() +
                         "' has no light source; its colour will not show");
    showColour(color0);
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
}

void TrafficLight::changeColour() {
    if (redLight) {
        showColour(color1);
        redLight = false;
    } else {
        showColour(color0);
        redLight = true;
    }
    Timer = 10.f;
}

void TrafficLight::showColour(const hw::Vec4& colour) {
    if (auto* light = gameObject().getComponent<hw::LightSource>())
        light->colour = hw::Vec3(colour);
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
