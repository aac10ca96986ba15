#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace hw {

class Behaviour;
struct Time;

// Runs the routines of every behaviour, in the order they were started.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}

    RoutineId start(Behaviour& host, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Behaviour& host);
    // Resumes every routine whose wait is over.
    void tick();
    // Frees the frames of routines that ended or were stopped.
    void reap();
    size_t running() const;

  private:
    struct Entry {
        RoutineId id;
        Routine routine;
        const Behaviour* host;
        std::weak_ptr<char> hostAlive;
        int64_t waitingSince;  // frame of the last suspension
        bool stopped = false;
    };
    void resume(size_t index);
    bool due(const Entry& e) const;

    const Time& time_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
};

}  // namespace hw
