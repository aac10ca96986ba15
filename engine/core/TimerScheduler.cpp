/*
 * Holds timers in one vector and compares their due times with the scaled clock on each tick.
 * Cancelling only marks an entry, so an action may cancel timers while tick walks the list; reap
 * later erases the marked entries and those whose host is gone. tick relies on indices staying
 * put, so reap must not be called from inside an action.
 */
#include "engine/core/TimerScheduler.h"

#include <algorithm>

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hw {

void TimerScheduler::add(const Behaviour& host, std::string name, float first, float every,
                         std::function<void()> action) {
    // A period this short would call the action millions of times per frame.
    constexpr float shortestPeriod = 1e-5f;
    if (!std::isfinite(first) || !std::isfinite(every) || (every > 0.f && every < shortestPeriod)) {
        Log::Error("Timer '" + name + "' not started: delay " + std::to_string(first) +
                   " and period " + std::to_string(every) + " must be finite and the period 0 " +
                   "or at least " + std::to_string(shortestPeriod) + " s");
        return;
    }
    // A negative first delay counts as 0. A period of 0 or less makes a one-shot timer, since tick
    // repeats only periods above 0.
    entries_.push_back(Entry{&host, host.lifetime().observe(), std::move(name),
                             time_.time + std::max(first, 0.f), every, std::move(action)});
}

void TimerScheduler::cancel(const Behaviour& host, const std::string& name) {
    for (auto& e : entries_)
        if (e.host == &host && e.name == name) e.cancelled = true;
}

void TimerScheduler::cancelAll(const Behaviour& host) {
    for (auto& e : entries_)
        if (e.host == &host) e.cancelled = true;
}

bool TimerScheduler::active(const Behaviour& host, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.host == &host && e.name == name && !e.cancelled && !e.hostAlive.expired();
    });
}

void TimerScheduler::tick() {
    // Timers added by an action wait for the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // An action may add timers, so look the entry up again after each call.
        while (!entries_[i].cancelled && !entries_[i].hostAlive.expired() &&
               time_.time >= entries_[i].due) {
            // Copied because the action may add a timer, and the vector could then move its
            // entries while the function is still running.
            auto action = entries_[i].action;
            if (entries_[i].every > 0.f) {
                // Counting from the old due time keeps the rhythm and makes up missed calls: with
                // due 1.0, period 0.5 and the clock at 2.1, the loop calls for 1.0, 1.5 and 2.0
                // and leaves 2.5.
                entries_[i].due += entries_[i].every;
            } else {
                // Marked before the call, so active already answers false for this entry inside
                // its own action.
                entries_[i].cancelled = true;
            }
            if (!action) continue;
            try {
                action();
            } catch (const std::exception& e) {
                Log::Error("timer '" + entries_[i].name + "' failed: " + e.what());
            }
        }
    }
}

void TimerScheduler::reap() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.cancelled || e.hostAlive.expired(); }),
        entries_.end());
}

}  // namespace hw
