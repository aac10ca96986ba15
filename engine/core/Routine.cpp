/*
 * Logs exceptions that escape a routine and turns waits in seconds into deadlines.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hw {

// Returning normally takes the coroutine to its final suspend point, so the exception never
// reaches the code that resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an exception");
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    double now = h.promise().time ? h.promise().time->time : 0.0;
    h.promise().wait = {Routine::Wait::Kind::Seconds, now + seconds, {}};
}

}  // namespace hw
