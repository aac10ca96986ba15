#pragma once

namespace haulway::testing {

// Whether this build runs many times slower than the optimised one: the sanitizer build, or
// a cross build run under the emulator. Long drives are shortened there to what still shows
// their point; the optimised build drives them whole.
constexpr bool SlowBuild() {
#ifdef HAULWAY_SLOW_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace haulway::testing
