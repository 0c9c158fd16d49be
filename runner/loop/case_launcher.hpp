// How the run loop starts a case: what runs on the case's thread. By default the case's entry
// runs right there (CaseTask); a launcher may put something else in its place, such as a watcher
// of a child process that runs the case (isolation).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "runner/clock/monotonic_clock.hpp"
#include "runner/loop/outcome_channel.hpp"
#include "runner/run_options.hpp"
#include "runner/threads/case_threads.hpp"

namespace vesk::runner {

// One case to start. The job made for it must send exactly one outcome, numbered `number`, on
// `channel`, and may outlive the run loop (fail-fast leaves running cases behind).
struct CaseLaunch {
  std::size_t number = 0;
  const CaseDescriptor* descriptor = nullptr;
  bool capture = true;
  std::optional<TimeOptions> time_options;  // the case is timed when present
  const MonotonicClock* clock = nullptr;
  std::shared_ptr<OutcomeChannel> channel;
};

class CaseLauncher {
 public:
  virtual ~CaseLauncher() = default;
  // The job that runs the case on the thread the run loop starts for it.
  virtual std::unique_ptr<ThreadJob> job_for(const CaseLaunch& launch) = 0;
  // The run has ended with cases still running, which nobody will wait for.
  virtual void abandon() noexcept {}
};

}  // namespace vesk::runner
