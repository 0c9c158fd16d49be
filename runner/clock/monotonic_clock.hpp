// The monotonic clock that the run loop reads and waits on, passed in so that a test can move
// time itself instead of sleeping on the real clock.
#pragma once

#include <chrono>
#include <concepts>
#include <condition_variable>
#include <mutex>

namespace vesk::runner {

// What a waiter waits for: a test that runs with the waiter's mutex held. It refers to the
// callable it is made from, which must outlive it; a wait takes it by value, and a temporary
// lambda lives for the whole call.
class WaitCondition {
 public:
  template <std::predicate Test>
  WaitCondition(const Test& test)  // implicit: a wait is called with the lambda itself
      : test_(&test),
        holds_([](const void* context) { return (*static_cast<const Test*>(context))(); }) {}

  bool operator()() const { return holds_(test_); }

 private:
  const void* test_;
  bool (*holds_)(const void* test);
};

class MonotonicClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // The current instant; never earlier than one returned before.
  virtual TimePoint now() const = 0;

  // Waits on `condition`, whose mutex `lock` holds, until `ready()` holds or this clock reaches
  // `deadline`; returns `ready()`. The mutex is held again on return and whenever `ready` runs.
  virtual bool wait_until(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                          TimePoint deadline, WaitCondition ready) const = 0;

 protected:
  // Not virtual, and so trivial: the process's steady clock is never destroyed, since case
  // threads left running may read it while the process ends. Nobody deletes a clock through
  // this interface.
  ~MonotonicClock() = default;
};

// The system's monotonic clock.
class SteadyClock final : public MonotonicClock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
  bool wait_until(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                  TimePoint deadline, WaitCondition ready) const override {
    return condition.wait_until(lock, deadline, ready);
  }
};

// The system clock for the whole process: it holds no state, and case threads that the run left
// running (fail-fast, an output error) may still read it while static objects are destroyed.
const MonotonicClock& steady_clock();

}  // namespace vesk::runner
