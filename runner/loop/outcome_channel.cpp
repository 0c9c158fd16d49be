/*
 * Moves outcomes between threads by splicing list nodes, so handing one over copies nothing. The
 * mutex guards the queue, and the counter lets a poll that finds nothing skip the mutex.
 */
#include "runner/loop/outcome_channel.hpp"

namespace vesk::runner {

void OutcomeChannel::send(Slot& slot) noexcept {
  {
    std::lock_guard lock(mutex_);
    // The size must be read before the splice, which empties the slot.
    queued_.fetch_add(slot.size(), std::memory_order_release);
    queue_.splice(queue_.end(), slot);
  }
  arrived_.notify_one();
}

// The caller must hold mutex_.
OutcomeChannel::Slot OutcomeChannel::take_first() {
  Slot slot;
  slot.splice(slot.end(), queue_, queue_.begin());
  queued_.fetch_sub(1, std::memory_order_relaxed);
  return slot;
}

OutcomeChannel::Slot OutcomeChannel::try_receive() {
  // A zero may miss a send still in progress; a later poll finds it.
  if (queued_.load(std::memory_order_acquire) == 0) {
    return {};
  }
  std::lock_guard lock(mutex_);
  return queue_.empty() ? Slot() : take_first();
}

OutcomeChannel::Slot OutcomeChannel::receive() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return !queue_.empty(); });
  return take_first();
}

OutcomeChannel::Slot OutcomeChannel::receive_until(MonotonicClock::TimePoint deadline,
                                                   const MonotonicClock& clock) {
  std::unique_lock lock(mutex_);
  if (!clock.wait_until(arrived_, lock, deadline, [this] { return !queue_.empty(); })) {
    return {};
  }
  return take_first();
}

}  // namespace vesk::runner
