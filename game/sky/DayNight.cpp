/*
 * Moves one timer up and down between 0 (full night) and FullDay, and derives the sky colours and
 * sun intensity from it each frame. The timer and its direction are the whole state of the cycle,
 * so these two values are what gets set and saved.
 */
#include "game/sky/DayNight.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/RenderSettings.h"
#include "game/base/DriveServices.h"
#include "game/save/DataContainer.h"

namespace haulway {

// With a share of 0.5 this is true below 150 seconds; exactly 150 still counts as light. Without a
// drive or a cycle it is false.
bool DayNight::DarkerThan(hw::Engine& engine, float share) {
    const DriveServices* drive = DriveServices::Of(engine);
    const DayNight* dn = drive ? drive->dayNight() : nullptr;
    return dn && dn->colorTimer < share * FullDay;
}

void DayNight::Start() {
    transform().setParent(nullptr, true);
    dirLight = gameObject().getComponent<hw::LightSource>();
    skyBox = &hw::RenderSettings::Of(engine());
    colorTimer = FullDay;
    // The first Update goes past FullDay, is clamped there and turns the cycle towards night.
    toDay = true;
}

void DayNight::Update() {
    const float dt = engine().time().deltaTime;
    colorTimer += toDay ? dt : -dt;
    if (colorTimer >= FullDay) {
        toDay = false;
        colorTimer = FullDay;
    } else if (colorTimer <= 0.f) {
        toDay = true;
        colorTimer = 0.f;
    }
    // At 150 seconds t is 0.5, which puts red at 0.04 + 0.5 * 0.58 = 0.33.
    const float t = colorTimer / FullDay;
    const hw::Vec4 c = nightCol + t * (dayCol - nightCol);
    if (skyBox) {
        skyBox->fogColour = hw::Vec3(c);
        skyBox->ambientColour = hw::Vec3(c);
        skyBox->skyColour = hw::Vec3(c);
    }
    if (dirLight) dirLight->intensity = t;
}

// Takes the timer unchecked; the next Update clamps it to 0..FullDay.
void DayNight::ChangeDayTime(bool day, float timer) {
    toDay = day;
    colorTimer = timer;
}

void DayNight::SaveDayTime() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc) return;
    dc->day = toDay;
    dc->dayTimer = colorTimer;
}

const hw::ExposedType& DayNight::Exposed() {
    static const auto table = hw::Exposure<DayNight>("DayNight")
                                  .field("colorTimer", &DayNight::colorTimer)
                                  .field("toDay", &DayNight::toDay)
                                  .field("dayCol", &DayNight::dayCol)
                                  .field("nightCol", &DayNight::nightCol)
                                  .field("dirLight", &DayNight::dirLight)
                                  .operation("ChangeDayTime", &DayNight::ChangeDayTime)
                                  .operation("SaveDayTime", &DayNight::SaveDayTime);
    return table;
}

}  // namespace haulway
