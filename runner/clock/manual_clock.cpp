#include "runner/clock/manual_clock.hpp"

#include <algorithm>

namespace vesk::runner {

MonotonicClock::TimePoint ManualClock::now() const {
  return TimePoint(TimePoint::duration(ticks_.load()));
}

bool ManualClock::wait_until(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                             TimePoint deadline, WaitCondition ready) const {
  const Waiter waiter{&condition, lock.mutex()};
  // Registered before the first look at the time: an advance after that look notifies, and it
  // can do so only once this thread waits, since it needs the waiter's mutex for it.
  lock.unlock();
  {
    std::lock_guard guard(mutex_);
    waiters_.push_back(waiter);
  }
  lock.lock();
  condition.wait(lock, [&] { return ready() || now() >= deadline; });
  lock.unlock();
  {
    std::lock_guard guard(mutex_);
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), waiter));
  }
  lock.lock();
  return ready();
}

void ManualClock::advance(std::chrono::nanoseconds step) {
  std::lock_guard guard(mutex_);
  ticks_.fetch_add(std::chrono::duration_cast<TimePoint::duration>(step).count());
  for (const auto& [condition, mutex] : waiters_) {
    // Taking the waiter's mutex orders the notification after its look at the time.
    std::lock_guard waiter_guard(*mutex);
    condition->notify_all();
  }
}

}  // namespace vesk::runner
