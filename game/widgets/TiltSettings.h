#pragma once

#include <limits>
#include <string>
#include <vector>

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
// the scene starts, stepped by the - and + buttons of every settings screen of
// the scene, changed in the driver at once, and shown on each screen's labels.
// Without a driver (the menu) only the stored settings change.
class TiltSettings : public hw::Behaviour {
  public:
    static constexpr float SensitivityStep = 0.5f, MinSensitivity = 0.5f, MaxSensitivity = 5.f;
    static constexpr float DeadZoneStep = 0.05f, MinDeadZone = 0.f, MaxDeadZone = 0.3f;

    hw::Handle<hw::PlayerDriver> driver;
    std::vector<hw::Handle<hw::Text>> sensitivityTexts;
    std::vector<hw::Handle<hw::Text>> deadZoneTexts;

    // The values in force: the driver's, or the stored ones read at the start.
    const hw::TiltSteering& current() const;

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

    hw::TiltSteering tilt_;
    // The values as the labels were last written, and their texts: a label is written
    // again only when what it shows has changed.
    float shownSensitivity_ = std::numeric_limits<float>::quiet_NaN();
    float shownDeadZone_ = std::numeric_limits<float>::quiet_NaN();
    std::string sensitivityText_, deadZoneText_;
};

}  // namespace haulway
