#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/ui/Text.h"

namespace hw {
class StoredSettings;
}

namespace haulway {

// Tilt steering's sensitivity and dead zone, kept in the stored settings so that
// they hold for every truck and every drive: read into the player's driver when
// the drive starts, stepped by the settings screen's - and + buttons, and shown
// on its labels.
class TiltSettings : public hw::Behaviour {
  public:
    static constexpr float SensitivityStep = 0.5f, MinSensitivity = 0.5f, MaxSensitivity = 5.f;
    static constexpr float DeadZoneStep = 0.05f, MinDeadZone = 0.f, MaxDeadZone = 0.3f;

    hw::Handle<hw::PlayerDriver> driver;
    hw::Handle<hw::Text> sensitivityText;
    hw::Handle<hw::Text> deadZoneText;

    // The stored values, within their ranges; a value out of range is logged and
    // read as the nearest one, a missing one as the default.
    static hw::TiltSteering Load(const hw::StoredSettings& settings);
    static void Store(hw::StoredSettings& settings, const hw::TiltSteering& tilt);
    // "2.5" and "0.05".
    static std::string SensitivityText(float sensitivity);
    static std::string DeadZoneText(float deadZone);

    void SensitivityDown() { step(SensitivityStep * -1.f, 0.f); }
    void SensitivityUp() { step(SensitivityStep, 0.f); }
    void DeadZoneDown() { step(0.f, DeadZoneStep * -1.f); }
    void DeadZoneUp() { step(0.f, DeadZoneStep); }

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;

  private:
    void step(float sensitivity, float deadZone);
};

}  // namespace haulway
