/*
 * Keeps the ads switch in the platform's settings instead of in a member, so readers see the
 * stored value. The static queries go through the registered instance, and without one ads count
 * as off.
 */
#include "game/ads/Datamanager.h"

#include "engine/core/Engine.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Platform.h"
#include "game/save/DataContainer.h"

namespace haulway {

RegisteredInstance<Datamanager> Datamanager::Instance;

int Datamanager::isads() const {
    return hw::Platform::Of(engine()).settings().get(SettingKeys::IsAds, 0);
}

void Datamanager::set_isads(int value) {
    hw::Platform::Of(engine()).settings().set(SettingKeys::IsAds, value);
}

bool Datamanager::AdsOn() {
    const Datamanager* d = Instance.get();
    return d && d->isads() == 1;
}

bool Datamanager::AdsCondition(hw::Engine& engine) {
    return hw::NetworkReachability::Of(engine).reachable() && AdsOn();
}

// The claim comes before the reset: a component whose claim is refused returns early and cannot
// turn off ads that are already on.
void Datamanager::Awake() {
    if (!Instance.claim(*this)) return;
    set_isads(0);
}

const hw::ExposedType& Datamanager::Exposed() {
    static const auto table = hw::Exposure<Datamanager>("Datamanager")
                                  .property(
                                      "isads", [](const Datamanager& d) { return d.isads(); },
                                      [](Datamanager& d, int v) { d.set_isads(v); });
    return table;
}

}  // namespace haulway
