// The outcome channel: many case threads send, the run loop alone receives. It is the only
// hand-over point between a case's thread and the run loop.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>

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
  // sending allocates nothing and cannot fail: no outcome is lost to a lack of memory.
  using Slot = std::list<CaseOutcome>;
  static Slot make_slot() { return Slot(1); }

  // Hands the slot's outcome over; the slot is left empty.
  void send(Slot& slot) noexcept;

  // The next outcome if one has arrived, without waiting.
  std::optional<CaseOutcome> try_receive();
  // Waits for the next outcome, in the order in which they were sent.
  CaseOutcome receive();
  // As receive, but gives up once `clock` reaches `deadline`.
  std::optional<CaseOutcome> receive_until(MonotonicClock::TimePoint deadline,
                                           const MonotonicClock& clock);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::list<CaseOutcome> queue_;
};

}  // namespace vesk::runner
