/*
 * Runs one test advertisement at a time on the engine's unscaled clock and hands out posted events
 * as a frame begins. show() stores the request in current_, opens the screen and tells the
 * listeners; tickShow(), called from there and from beginFrame(), updates the countdown and calls
 * end() when time is up, while the screen's close control arrives through close(). A set current_
 * marks a show as running, and shownAt_ and rewardGiven_ belong to that show.
 */
#include "engine/ads/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/FallbackAds.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace hw::ads {

AdService::AdService(Engine& engine)
    : engine_(engine), fallback_(std::make_unique<FallbackAds>(*this)) {}

// Defined here because destroying the unique_ptr needs the full FallbackAds type, which the header
// only declares.
AdService::~AdService() = default;

AdService& AdService::Of(Engine& engine) {
    if (auto* s = engine.system<AdService>()) return *s;
    return engine.addSystem(std::make_unique<AdService>(engine));
}

double AdService::now() const {
    return engine_.time().unscaledTime;
}

void AdService::post(std::function<void()> event, std::optional<double> at) {
    posted_.push_back(Posted{at.value_or(now()), nextOrder_++, std::move(event)});
}

bool AdService::show(ShowRequest request) {
    if (current_) return false;
    current_ = std::move(request);
    shownAt_ = now();
    rewardGiven_ = false;
    screen_.open(engine_, {current_->network, current_->kind, current_->unit, current_->testMode},
                 [this] { close(); });
    tickShow();
    auto listeners = listeners_;
    for (auto& l : listeners)
        if (l.owner && l.opened) l.opened();
    return true;
}

void AdService::close() {
    if (current_) end(!current_->owner.expired());
}

void AdService::end(bool ownerAlive) {
    ShowRequest ended = std::move(*current_);
    // Cleared before the callbacks run, so showing() is already false for them and they can ask
    // for another show.
    current_.reset();
    screen_.close();
    // The tolerance matches tickShow(): with 3 seconds to run, an elapsed time that rounding
    // leaves a hair under 3 still counts as watched.
    const bool watched = now() - shownAt_ >= settings_.showSeconds - 1e-9;
    if (ownerAlive) {
        // Pays a reward that tickShow() has not paid yet, as when the close comes after the time
        // ran out but before the next tick.
        if (ended.rewarded && watched && !rewardGiven_ && ended.rewardEarned) ended.rewardEarned();
        if (ended.ended) ended.ended(watched);
    }
    auto listeners = listeners_;
    for (auto& l : listeners)
        if (l.owner && l.closed) l.closed();
}

void AdService::tickShow() {
    if (!current_) return;
    if (current_->owner.expired()) {
        end(false);
        return;
    }
    const double elapsed = now() - shownAt_;
    const double left = settings_.showSeconds - elapsed;
    if (left <= 1e-9) {
        if (current_->rewarded && !rewardGiven_) {
            rewardGiven_ = true;
            if (current_->rewardEarned) current_->rewardEarned();
        }
        if (endsBySelf_) {
            end(true);
            return;
        }
        screen_.setCountdown(current_->rewarded ? "REWARD EARNED" : "FINISHED");
        return;
    }
    // Rounds up, so 2.4 seconds left reads 3; the small subtraction keeps 2.0000000001 from
    // reading 3 as well.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
    if (current_->rewarded)
        screen_.setCountdown("REWARD IN " + seconds);
    else
        screen_.setCountdown((endsBySelf_ ? "ENDS IN " : "PLAYING, ") + seconds +
                             (endsBySelf_ ? "" : " S LEFT"));
}

void AdService::addScreenListener(Component& owner, std::function<void()> opened,
                                  std::function<void()> closed) {
    std::erase_if(listeners_, [](const ScreenListener& l) { return !l.owner; });
    listeners_.push_back(ScreenListener{&owner, std::move(opened), std::move(closed)});
}

void AdService::beginFrame() {
    // Only what was posted before this frame began, in order of time then posting.
    const uint64_t before = nextOrder_;
    const double t = now();
    // Due events leave posted_ before any of them runs, so an event may post another without
    // disturbing this loop; the new one waits for a later frame. An event for 0.5 runs before one
    // for 1.0 even if posted after it.
    std::vector<Posted> due;
    auto split = std::stable_partition(posted_.begin(), posted_.end(), [&](const Posted& p) {
        return !(p.order < before && p.at <= t);
    });
    std::move(split, posted_.end(), std::back_inserter(due));
    posted_.erase(split, posted_.end());
    std::sort(due.begin(), due.end(), [](const Posted& a, const Posted& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (auto& p : due)
        p.event();
    fallback_->tick();
    tickShow();
}

Json AdService::toJson() const {
    Json j = record_.toJson();
    j["showing"] = current_ ? Json{{"network", current_->network},
                                   {"kind", current_->kind},
                                   {"unit", current_->unit},
                                   {"seconds", now() - shownAt_}}
                            : Json(nullptr);
    j["fill"] = {{"primary", settings_.primaryFill.toJson()},
                 {"fallback", settings_.fallbackFill.toJson()}};
    j["showSeconds"] = settings_.showSeconds;
    j["endsBySelf"] = endsBySelf_;
    return j;
}

}  // namespace hw::ads
