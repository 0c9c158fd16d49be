// The outcome channel: many case threads send, the run loop alone receives. It is the only
// hand-over point between a case's thread and the run loop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>

#include "runner/clock/monotonic_clock.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

struct CaseOutcome {
  std::size_t number = 0;  // the case's position in the selection
  CompletedCase done;
};

class OutcomeChannel {
 public:
  // A one-element list that carries one outcome. It is allocated before the case runs, so that
  // sending allocates nothing and cannot fail: no outcome is lost to a lack of memory. The
  // receiver gets the outcome in the slot it was sent in, and may fill it and send it again.
  using Slot = std::list<CaseOutcome>;
  static Slot make_slot() { return Slot(1); }

  // Hands the slot's outcome over; the slot is left empty.
  void send(Slot& slot) noexcept;

  // The next outcome if one has arrived, without waiting; an empty slot if none has.
  Slot try_receive();
  // Waits for the next outcome, in the order in which they were sent.
  Slot receive();
  // As receive, but gives up once `clock` reaches `deadline`: an empty slot then.
  Slot receive_until(MonotonicClock::TimePoint deadline, const MonotonicClock& clock);

 private:
  // The first outcome queued, into a slot of its own; the queue must not be empty.
  Slot take_first();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::list<CaseOutcome> queue_;
  // The length of `queue_`, read without the lock: an empty channel is told without taking it.
  std::atomic<std::size_t> queued_{0};
};

}  // namespace vesk::runner
