/*
 * Holds the process-wide steady clock, initialized at compile time so that it is usable during
 * static initialization.
 */
#include "runner/clock/monotonic_clock.hpp"

#include <type_traits>

namespace vesk::runner {

namespace {

static_assert(std::is_trivially_destructible_v<SteadyClock>);
constinit const SteadyClock kSteadyClock;

}  // namespace

const MonotonicClock& steady_clock() {
  return kSteadyClock;
}

}  // namespace vesk::runner
