// The run loop with what it takes from the system passed in: the monotonic clock, so that a test
// can move time itself, and thread creation, so that a test can make the system refuse a thread.
#pragma once

#include <pthread.h>

#include "runner/clock/monotonic_clock.hpp"
#include "runner/loop/run_loop.hpp"
#include "runner/threads/case_threads.hpp"

namespace vesk::runner {

struct RunLoopSystem {
  // Must outlive every case thread, also those that fail-fast leaves running.
  const MonotonicClock* clock = &steady_clock();
  ThreadCreator create_thread = &pthread_create;
};

// As execute_run, reading time from `system.clock` and creating case threads through
// `system.create_thread`. Throws InternalFailure when a case thread cannot be created for a
// reason other than a thread limit.
RunState execute_run(const RunLoopConfig& config, std::span<const SelectedCase> selection,
                     std::size_t filtered_out, RunReport& report, const RunLoopSystem& system);

}  // namespace vesk::runner
