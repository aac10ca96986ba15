/*
 * Loads, steps, shows and saves the tilt steering's sensitivity and dead zone. The store holds
 * whole numbers, tenths for sensitivity and hundredths for the dead zone. With a driver set, its
 * tilt is the live value that current() returns, and tilt_ serves when there is none. A step
 * writes tilt_, the driver and the store, then has Update refresh the labels.
 */
#include "game/widgets/TiltSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/save/DataContainer.h"

namespace haulway {
namespace {

// A stored setting in `unit`s, within [lo, hi]; `fallback` when it is missing.
float Read(const hw::StoredSettings& settings, const char* key, float unit, float lo, float hi,
           float fallback) {
    if (!settings.has(key)) return fallback;
    // A stored 15 with a unit of 0.1 becomes 1.5.
    const float v = static_cast<float>(settings.get(key)) * unit;
    const float kept = std::clamp(v, lo, hi);
    // clamp returns v unchanged when it is in range, so an exact compare is enough. Only the value
    // in use is corrected; the store keeps its number until the next step saves.
    if (kept != v)
        hw::Log::Warning("TiltSettings: stored " + std::string(key) + " " +
                         std::to_string(settings.get(key)) + " is out of range; using " +
                         std::to_string(static_cast<int>(std::lround(kept / unit))));
    return kept;
}

std::string Fixed(float v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}

}  // namespace

hw::TiltSteering TiltSettings::Load(const hw::StoredSettings& settings) {
    const hw::TiltSteering defaults;
    // Each setting falls back by itself, so one missing key does not discard the other's stored
    // value.
    return hw::TiltSteering{Read(settings, SettingKeys::TiltDeadZone, 0.01f, MinDeadZone,
                                 MaxDeadZone, defaults.deadZone),
                            Read(settings, SettingKeys::TiltSensitivity, 0.1f, MinSensitivity,
                                 MaxSensitivity, defaults.sensitivity)};
}

void TiltSettings::Store(hw::StoredSettings& settings, const hw::TiltSteering& tilt) {
    // Rounded, not cast: a cast cuts towards zero, and a product a hair under 15 would be stored
    // as 14.
    settings.set(SettingKeys::TiltSensitivity,
                 static_cast<int>(std::lround(tilt.sensitivity * 10.f)));
    settings.set(SettingKeys::TiltDeadZone, static_cast<int>(std::lround(tilt.deadZone * 100.f)));
}

std::string TiltSettings::SensitivityText(float sensitivity) {
    return Fixed(sensitivity, 1);
}

std::string TiltSettings::DeadZoneText(float deadZone) {
    return Fixed(deadZone, 2);
}

const hw::TiltSteering& TiltSettings::current() const {
    return driver ? driver->tilt : tilt_;
}

void TiltSettings::Start() {
    tilt_ = Load(hw::Platform::Of(engine()).settings());
    // The stored setting replaces whatever the driver held, since current() reads the driver from
    // here on.
    if (driver) driver->tilt = tilt_;
    Update();
}

void TiltSettings::Update() {
    const hw::TiltSteering& tilt = current();
    // The formatted text is kept and rebuilt only when the value differs from the one last shown,
    // also when the driver's tilt was changed from elsewhere.
    if (!(tilt.sensitivity == shownSensitivity_)) {
        shownSensitivity_ = tilt.sensitivity;
        sensitivityText_ = SensitivityText(tilt.sensitivity);
    }
    if (!(tilt.deadZone == shownDeadZone_)) {
        shownDeadZone_ = tilt.deadZone;
        deadZoneText_ = DeadZoneText(tilt.deadZone);
    }
    // The labels are compared on every call, so one whose text was altered elsewhere is brought
    // back in line.
    for (const auto& text : sensitivityTexts)
        if (text && text->text != sensitivityText_) text->text = sensitivityText_;
    for (const auto& text : deadZoneTexts)
        if (text && text->text != deadZoneText_) text->text = deadZoneText_;
}

// The arguments are changes to add, not new values. Both settings are snapped to their step and
// clamped, even one whose change is 0.
void TiltSettings::step(float sensitivity, float deadZone) {
    hw::TiltSteering tilt = current();
    // Whole steps, so that repeated presses do not drift off the shown values.
    tilt.sensitivity =
        std::clamp(std::round((tilt.sensitivity + sensitivity) / SensitivityStep) * SensitivityStep,
                   MinSensitivity, MaxSensitivity);
    tilt.deadZone = std::clamp(std::round((tilt.deadZone + deadZone) / DeadZoneStep) * DeadZoneStep,
                               MinDeadZone, MaxDeadZone);
    // Kept equal to the driver's copy, so current() gives the same answer if the driver goes away.
    tilt_ = tilt;
    if (driver) driver->tilt = tilt;
    Store(hw::Platform::Of(engine()).settings(), tilt);
    Update();
}

const hw::ExposedType& TiltSettings::Exposed() {
    using T = TiltSettings;
    static const auto table = hw::Exposure<T>("TiltSettings")
                                  .field("driver", &T::driver)
                                  .field("sensitivityTexts", &T::sensitivityTexts)
                                  .field("deadZoneTexts", &T::deadZoneTexts)
                                  .operation("SensitivityDown", &T::SensitivityDown)
                                  .operation("SensitivityUp", &T::SensitivityUp)
                                  .operation("DeadZoneDown", &T::DeadZoneDown)
                                  .operation("DeadZoneUp", &T::DeadZoneUp);
    return table;
}

}  // namespace haulway
