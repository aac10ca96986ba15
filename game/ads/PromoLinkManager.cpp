/*
 * Turns the ads switch into visible promotional buttons and turns a press into a browser launch.
 * Awake settles the address, the routine wait() reveals the buttons once, and ShowPromoLink checks
 * the conditions again at each press.
 */
#include "game/ads/PromoLinkManager.h"

#include "engine/core/Engine.h"
#include "game/ads/Datamanager.h"
#include "game/ads/ServerAddresses.h"

namespace haulway {

RegisteredInstance<PromoLinkManager> PromoLinkManager::Instance;

void PromoLinkManager::Awake() {
    if (!Instance.claim(*this)) return;
    if (url.empty()) url = ServerAddresses::Of(engine()).promoUrl;
}

hw::Routine PromoLinkManager::wait() {
    co_await hw::WaitUntil([] { return Datamanager::AdsOn(); });
    // Runs once per start of the routine; an empty entry in the list is skipped.
    for (auto& button : promoButtons)
        if (button) button->setActive(true);
}

void PromoLinkManager::ShowPromoLink() {
    // Checked at the press because nothing here hides the buttons again once they are shown.
    if (!Datamanager::AdsCondition(engine())) return;
    // Copied at each press, so a changed opener counts from the next one.
    urls_.opener = opener;
    urls_.open(url);
}

const hw::ExposedType& PromoLinkManager::Exposed() {
    static const auto table = hw::Exposure<PromoLinkManager>("PromoLinkManager")
                                  .field("url", &PromoLinkManager::url)
                                  .field("promoButtons", &PromoLinkManager::promoButtons)
                                  .field("opener", &PromoLinkManager::opener)
                                  .operation("ShowPromoLink", &PromoLinkManager::ShowPromoLink);
    return table;
}

}  // namespace haulway
