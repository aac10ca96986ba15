/*
 * Steps routines frame by frame: start() runs one up to its first wait, tick() resumes those that
 * are due, and reap() erases the ended ones. Stopping only marks an entry, so indexes stay valid
 * while routines run; reap() must not be called from inside one.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

namespace hw {

RoutineId RoutineScheduler::start(Behaviour& host, Routine routine) {
    if (!routine.valid()) return 0;
    RoutineId id = nextId_++;
    // Must be set before the first resume, because WaitSeconds reads the clock when it suspends.
    routine.handle().promise().time = &time_;
    entries_.push_back(
        Entry{id, std::move(routine), &host, host.lifetime().observe(), time_.frameCount});
    resume(entries_.size() - 1);
    return id;
}

void RoutineScheduler::resume(size_t index) {
    // Copy the handle: the routine may start others and grow the table while it runs.
    Routine::Handle h = entries_[index].routine.handle();
    // Clears the met wait, so an awaiter that sets none counts as due next frame.
    h.promise().wait = {};
    h.resume();
    // The entry may have moved, but not its position: entries are only appended.
    Entry& e = entries_[index];
    e.waitingSince = time_.frameCount;
    if (h.done()) e.stopped = true;
}

bool RoutineScheduler::due(const Entry& e) const {
    if (e.stopped || e.hostAlive.expired()) return false;
    // A routine last resumed in frame 10 is due in frame 11 at the earliest.
    if (e.waitingSince >= time_.frameCount) return false;  // never twice in one frame
    const auto& wait = e.routine.handle().promise().wait;
    switch (wait.kind) {
        case Routine::Wait::Kind::None:
        case Routine::Wait::Kind::NextFrame:
            return true;
        case Routine::Wait::Kind::Seconds:
            // WaitSeconds(0.5) begun at time 2.0 is due once time reaches 2.5.
            return time_.time >= wait.until;
        case Routine::Wait::Kind::Until:
            return wait.condition && wait.condition();
    }
    return false;
}

void RoutineScheduler::tick() {
    // Routines started during this pass lie beyond the count; start() has already run them.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i)
        if (due(entries_[i])) resume(i);
}

// A routine that stops itself still runs on to its next suspension.
void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
}

void RoutineScheduler::stopAll(const Behaviour& host) {
    for (auto& e : entries_)
        if (e.host == &host) e.stopped = true;
}

// Erasing an entry destroys its coroutine frame, and with it the routine's locals.
void RoutineScheduler::reap() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.stopped || e.hostAlive.expired(); }),
        entries_.end());
}

size_t RoutineScheduler::running() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return !e.stopped && !e.hostAlive.expired(); });
}

}  // namespace hw
