// A monotonic clock that moves only when told to: a test advances it past a deadline instead of
// sleeping until the real clock gets there, so what it checks no longer depends on how fast the
// machine runs the threads involved.
//
// Any thread may advance it, also a case thread or a report writer on the run loop's thread. An
// advance wakes every waiter whose deadline it reaches; a waiter whose deadline it does not reach
// sleeps on. Real time never wakes a waiter.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "runner/clock/monotonic_clock.hpp"

namespace vesk::runner {

class ManualClock final : public MonotonicClock {
 public:
  // Starts at the steady clock's epoch, which no case or deadline depends on.
  ManualClock() = default;
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  TimePoint now() const override;
  bool wait_until(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                  TimePoint deadline, WaitCondition ready) const override;

  // Moves the clock forward by `step` and wakes the waiters.
  void advance(std::chrono::nanoseconds step);

 private:
  using Waiter = std::pair<std::condition_variable*, std::mutex*>;

  // Read without `mutex_`: a waiter looks at the time while it holds its own mutex.
  std::atomic<TimePoint::rep> ticks_{0};
  // Lock order: `mutex_` before a waiter's mutex. A waiter takes `mutex_` only while it does not
  // hold its own.
  mutable std::mutex mutex_;
  mutable std::vector<Waiter> waiters_;
};

}  // namespace vesk::runner
