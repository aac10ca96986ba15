#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/LightSource.h"

namespace hw {
class RenderSettings;
}

namespace hw {
class Engine;
}

namespace haulway {

// An endless day-night cycle: 300 seconds from full day to full night and back,
// blending fog, ambient and sky colours and the sun's intensity.
class DayNight : public hw::Behaviour {
  public:
    static constexpr float FullDay = 300.f;

    // The sky's tint lives in the scene's render settings (its sky colour).
    hw::RenderSettings* skyBox = nullptr;
    float colorTimer = FullDay;
    bool toDay = true;
    hw::Vec4 dayCol{0.62f, 0.78f, 0.95f, 1.f};
    hw::Vec4 nightCol{0.04f, 0.05f, 0.12f, 1.f};
    hw::Handle<hw::LightSource> dirLight;

    void ChangeDayTime(bool day, float timer);
    void SaveDayTime();

    // Whether the drive of `engine` has a day-night cycle whose light has fallen below
    // `share` of full daylight: where lamps that come on at dusk are lit.
    static bool DarkerThan(hw::Engine& engine, float share);

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace haulway
