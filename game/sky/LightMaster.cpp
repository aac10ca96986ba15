/*
 * Keeps one light mode shown across two parallel lists, the button images and the current truck's
 * lights. Each change of mode also records the list of lights it was applied to; LateUpdate
 * compares that record with the current list to notice another truck's lights.
 */
#include "game/sky/LightMaster.h"

#include "engine/core/Engine.h"

namespace haulway {
namespace {

// Indices out of range and empty handles are skipped, so the two lists may differ in length.
void SetShown(const std::vector<hw::Handle<hw::GameObject>>& list, int i, bool shown) {
    if (i >= 0 && i < static_cast<int>(list.size()) && list[i]) list[i]->setActive(shown);
}

}  // namespace

RegisteredInstance<LightMaster> LightMaster::instance;

// Finds the current mode from the visible image, not from `active`. With three images and the last
// one shown, `active` becomes 3 and wraps to 0. With no image shown, `active` stays as it was and
// is shown again.
void LightMaster::ChangeLight() {
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        if (images[i] && images[i]->activeSelf()) {
            SetShown(images, i, false);
            SetShown(lights, i, false);
            active = i + 1;
        }
    }
    if (active >= static_cast<int>(images.size())) active = 0;
    SetShown(images, active, true);
    SetShown(lights, active, true);
    modeShownOn_ = lights;
}

void LightMaster::Reset() {
    for (int i = 0; i < static_cast<int>(images.size()); ++i)
        SetShown(images, i, false);
    for (int i = 0; i < static_cast<int>(lights.size()); ++i)
        SetShown(lights, i, false);
    active = 0;
    SetShown(images, 0, true);
    SetShown(lights, 0, true);
    modeShownOn_ = lights;
}

void LightMaster::showModeOnLights() {
    for (int i = 0; i < static_cast<int>(lights.size()); ++i)
        SetShown(lights, i, i == active);
    // Without this record LateUpdate would apply the mode again every frame.
    modeShownOn_ = lights;
}

void LightMaster::LateUpdate() {
    // New lights (a truck placed or changed) come in their template's state.
    if (lights != modeShownOn_) showModeOnLights();
}

void LightMaster::singleton() {
    instance.claim(*this);
}

const hw::ExposedType& LightMaster::Exposed() {
    static const auto table = hw::Exposure<LightMaster>("LightMaster")
                                  .field("images", &LightMaster::images)
                                  .field("lights", &LightMaster::lights)
                                  .field("active", &LightMaster::active)
                                  .operation("ChangeLight", &LightMaster::ChangeLight)
                                  .operation("Reset", &LightMaster::Reset);
    return table;
}

}  // namespace haulway
