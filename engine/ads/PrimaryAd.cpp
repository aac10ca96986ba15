/*
 * Tracks the load state of one ad unit and counts its outcomes in the service's record. A load
 * settles through a posted callback, either with no fill or an empty unit as failure, or at the
 * time the fill setting gives.
 */
#include "engine/ads/PrimaryAd.h"

#include "engine/ads/AdService.h"

namespace hw::ads {

PrimaryAd::PrimaryAd(AdService& service, std::string adUnitId, AdRecord::Counts AdRecord::*counts)
    : service_(service), unit_(std::move(adUnitId)), counts_(counts) {
    this->counts().unit = unit_;
}

AdRecord::Counts& PrimaryAd::counts() {
    return service_.record().*counts_;
}

void PrimaryAd::raise(std::function<void()> event) {
    service_.post([alive = alive_.observe(), event = std::move(event)] {
        // The event usually captures the ad itself, so the lifetime is tested before it runs.
        if (!alive.expired()) event();
    });
}

void PrimaryAd::load(std::function<void()> loaded, std::function<void(const std::string&)> failed) {
    ++counts().requested;
    state_ = State::Loading;
    const int number = ++loadNumber_;
    // Only the latest load of this ad settles it.
    auto settle = [this, number](bool ok) {
        // If load 2 starts while load 1 is pending, load 1 finds loadNumber_ at 2 and returns
        // false, so it changes no state, no counter and runs no callback.
        if (number != loadNumber_ || state_ != State::Loading) return false;
        state_ = ok ? State::Loaded : State::Idle;
        ++(ok ? counts().loaded : counts().failedToLoad);
        return true;
    };
    auto fail = [this, settle, failed](std::string message) {
        raise([settle, failed, message] {
            if (settle(false) && failed) failed(message);
        });
    };
    if (unit_.empty()) {
        fail("invalid ad unit: the identifier is empty");
        return;
    }
    const auto at = service_.settings().primaryFill.filledAt(service_.now());
    if (!at) {
        fail("no fill");
        return;
    }
    service_.post(
        [alive = alive_.observe(), settle, loaded] {
            // The lifetime test must come first, because settle reads members of the ad.
            if (!alive.expired() && settle(true) && loaded) loaded();
        },
        *at);
}

}  // namespace hw::ads
