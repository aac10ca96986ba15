#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"

namespace hw {

// The one owner of the time scale: pieces stop the clock for a reason of their own and
// release it again, and the scale follows from the reasons held, 0 while any is held and
// 1 while none is. Reasons are names the game chooses; one held twice is released once.
// It lives with its engine, so a stop survives scene loads until its reason is released.
class Clock {
  public:
    explicit Clock(Time& time) : time_(time) {}

    void stop(std::string_view reason);
    void release(std::string_view reason);
    // Lets the clock run, whatever held it.
    void releaseAll();

    // Some reason holds the clock.
    bool stopped() const { return !reasons_.empty(); }
    bool holds(std::string_view reason) const;
    // The reasons that hold it, in the order they stopped it.
    const std::vector<std::string>& reasons() const { return reasons_; }

  private:
    // Writes the scale of the reasons held, also when they did not change, so that a
    // scale set past the clock does not outlast the next stop or release.
    void apply();

    Time& time_;
    std::vector<std::string> reasons_;
};

}  // namespace hw
