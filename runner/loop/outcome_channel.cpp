#include "runner/loop/outcome_channel.hpp"

namespace vesk::runner {

void OutcomeChannel::send(Slot& slot) noexcept {
  {
    std::lock_guard lock(mutex_);
    queue_.splice(queue_.end(), slot);
  }
  arrived_.notify_one();
}

std::optional<CaseOutcome> OutcomeChannel::try_receive() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) {
    return std::nullopt;
  }
  CaseOutcome outcome = std::move(queue_.front());
  queue_.pop_front();
  return outcome;
}

CaseOutcome OutcomeChannel::receive() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return !queue_.empty(); });
  CaseOutcome outcome = std::move(queue_.front());
  queue_.pop_front();
  return outcome;
}

std::optional<CaseOutcome> OutcomeChannel::receive_until(MonotonicClock::TimePoint deadline,
                                                         const MonotonicClock& clock) {
  std::unique_lock lock(mutex_);
  if (!clock.wait_until(arrived_, lock, deadline, [this] { return !queue_.empty(); })) {
    return std::nullopt;
  }
  CaseOutcome outcome = std::move(queue_.front());
  queue_.pop_front();
  return outcome;
}

}  // namespace vesk::runner
