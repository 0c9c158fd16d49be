// Running one case's entry on the calling thread: capture, timing, catching the stop, the
// failure report, the result, and the one hand-over of its outcome.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runner/clock/monotonic_clock.hpp"
#include "runner/loop/case_launcher.hpp"
#include "runner/loop/outcome_channel.hpp"
#include "runner/run_options.hpp"
#include "runner/threads/case_threads.hpp"

namespace vesk::runner {

// Everything a case's thread needs, held for that thread (see ThreadJob). The thread may outlive
// the run loop (fail-fast leaves running cases behind), so nothing here points into the loop:
// the channel is shared, and the descriptor is constant data of the catalogue, which lives for
// the process, as the clock must.
struct CaseTask final : ThreadJob {
  // The task of the case of `launch`, whose outcome goes out in `outcome_slot` (one element).
  CaseTask(const CaseLaunch& launch, OutcomeChannel::Slot outcome_slot) {
    take_up(launch, std::move(outcome_slot));
  }
  // Takes up the case of `launch` as a new task would: only once the thread of the last case
  // has been joined, and that case's outcome has been received.
  void take_up(const CaseLaunch& launch, OutcomeChannel::Slot outcome_slot);
  std::string_view name() const override { return descriptor->name; }
  // Runs the entry and sends exactly one outcome. Whatever the case throws is caught here; only
  // the unwinding of a thread that is being ended (pthread_exit, cancellation) passes on, after
  // its outcome has been sent.
  void run() override;
  // The case's thread is ending inside the entry past its frames (thread_exit_hold.hpp): unless
  // `run` sent it, the outcome goes out, the case failed as by a thread end.
  void ended_inside_run() noexcept override;

  std::size_t number = 0;
  const runner::CaseDescriptor* descriptor = nullptr;
  bool capture = true;
  std::optional<TimeOptions> time_options;  // the case is timed when present
  const MonotonicClock* clock = &steady_clock();
  std::shared_ptr<OutcomeChannel> channel;
  OutcomeChannel::Slot slot;  // given up by the one send
  // What `run` keeps here rather than on the thread's stack, for ended_inside_run: the thread's
  // stack is reused by then.
  std::string captured;
  MonotonicClock::TimePoint started_at{};
  bool outcome_sent = false;  // the one outcome of the case is out
};

// True for the first caller in the process: the first failure report carries the hint line.
bool claim_first_failure_report();
// Whether a failure report with the hint has been written in this process.
bool first_failure_report_claimed();

}  // namespace vesk::runner
