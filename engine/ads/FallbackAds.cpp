/*
 * Keeps the fill state of each placement and reports to listeners, using the service for the
 * clock, the screen, the record and delayed events. Initialize() sets the moment from which fills
 * are counted, IsReady() compares a placement's readyAt with the clock, and Show() uses the fill
 * up until the show's end schedules the next one. tick() announces each fill once, guarded by the
 * announced flag, which Show() and the end of a show reset.
 */
#include "engine/ads/FallbackAds.h"

#include <algorithm>

#include "engine/ads/AdService.h"

namespace hw::ads {

FallbackAds::FallbackAds(AdService& service) : service_(service) {}

void FallbackAds::Initialize(const std::string& gameId, bool testMode) {
    AdRecord& record = service_.record();
    ++record.fallbackInitializations;
    if (gameId.empty()) {
        service_.post([this] {
            tell([](FallbackAdsListener& l) {
                l.OnAdsError("initialization failed: no game identifier");
            });
        });
        return;
    }
    // Repeating the same identifier raises the count but keeps placements and their fill times; a
    // different one starts both over.
    if (initialized_ && gameId == gameId_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    initializedAt_ = service_.now();
    placements_.clear();
    record.fallbackInitialized = true;
    record.fallbackGameId = gameId;
    record.fallbackTestMode = testMode;
    record.fallbackPlacements.clear();
}

void FallbackAds::AddListener(FallbackAdsListener& listener) {
    // Removing first keeps a listener added twice from being told twice, and drops those that have
    // expired.
    RemoveListener(listener);
    listeners_.push_back(Listener{&listener, listener.listening()});
}

void FallbackAds::RemoveListener(FallbackAdsListener& listener) {
    std::erase_if(listeners_,
                  [&](const Listener& l) { return l.listener == &listener || l.alive.expired(); });
}

template <class F>
void FallbackAds::tell(F&& call) {
    // Works on a copy so a callback may add or remove listeners; each one is checked just before
    // its call, since an earlier callback may have ended its life.
    auto listeners = listeners_;
    for (const Listener& l : listeners)
        if (!l.alive.expired()) call(*l.listener);
}

FallbackAds::Placement& FallbackAds::placement(const std::string& id) {
    auto it = placements_.find(id);
    // Created on first request but timed from initialisation: with a delay of 5, initialised at 10
    // and first asked about at 20, it was due at 15 and is ready at once.
    if (it == placements_.end())
        it = placements_
                 .emplace(id, Placement{service_.settings().fallbackFill.filledAt(initializedAt_)})
                 .first;
    return it->second;
}

bool FallbackAds::ready(const Placement& p) const {
    return p.readyAt && *p.readyAt <= service_.now();
}

bool FallbackAds::IsReady(const std::string& placementId) {
    if (!initialized_) return false;
    // Asking is also what registers a placement, so tick() announces it only after an IsReady() or
    // Show() has named it.
    const bool r = ready(placement(placementId));
    service_.record().fallbackPlacements[placementId].ready = r;
    return r;
}

void FallbackAds::Show(const std::string& placementId) {
    AdRecord::Placement& counts = service_.record().fallbackPlacements[placementId];
    auto failed = [this, &counts, placementId] {
        ++counts.failed;
        service_.post([this, placementId] {
            tell(
                [&](FallbackAdsListener& l) { l.OnShowFinished(placementId, ShowResult::Failed); });
        });
    };
    if (!IsReady(placementId) || service_.showing()) {
        failed();
        return;
    }
    AdService::ShowRequest request;
    request.network = "FALLBACK NETWORK";
    request.kind = "PLACEMENT";
    request.unit = placementId;
    request.testMode = testMode_;
    // Ties the show to this object, so the service skips the ended callback, which uses this, once
    // it is gone.
    request.owner = alive_.observe();
    request.ended = [this, placementId](bool watched) {
        // Looked up again by identifier, because Initialize() with another game identifier may
        // have cleared both maps during the show.
        AdRecord::Placement& c = service_.record().fallbackPlacements[placementId];
        ++(watched ? c.finished : c.skipped);
        Placement& p = placement(placementId);
        // The next fill counts from the end of the show: with a delay of 5, one that ends at 30 is
        // ready again at 35.
        p.readyAt = service_.settings().fallbackFill.filledAt(service_.now());
        p.announced = false;
        service_.post([this, placementId, watched] {
            tell([&](FallbackAdsListener& l) {
                l.OnShowFinished(placementId, watched ? ShowResult::Finished : ShowResult::Skipped);
            });
        });
    };
    if (!service_.show(std::move(request))) {
        failed();
        return;
    }
    ++counts.shown;
    counts.ready = false;
    Placement& p = placement(placementId);
    p.readyAt.reset();  // used up until the show ends
    p.announced = false;
    service_.post([this, placementId] {
        tell([&](FallbackAdsListener& l) { l.OnShowStarted(placementId); });
    });
}

void FallbackAds::tick() {
    for (auto& [id, p] : placements_) {
        if (p.announced || !ready(p)) continue;
        // Set before the listeners are told, so a Show() made from a callback can reset it for the
        // next fill.
        p.announced = true;
        service_.record().fallbackPlacements[id].ready = true;
        const std::string placementId = id;
        tell([&](FallbackAdsListener& l) { l.OnPlacementReady(placementId); });
    }
}

}  // namespace hw::ads
