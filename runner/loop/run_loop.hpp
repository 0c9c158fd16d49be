// The run loop: orders the selected cases, runs each on a thread of its own with its output
// captured, and feeds the report writer in completion order.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "runner/loop/case_launcher.hpp"
#include "runner/loop/process_end_watch.hpp"
#include "runner/options/select_cases.hpp"
#include "runner/report/run_report.hpp"
#include "runner/run_options.hpp"
#include "runner/threads/after_run.hpp"

namespace vesk::runner {

struct RunLoopConfig {
  std::size_t workers = 1;
  bool capture = true;
  bool run_cases = true;
  bool fail_fast = false;
  std::optional<TimeOptions> time_options;
  std::optional<std::uint64_t> seed;  // shuffles the work queue when present
  std::chrono::nanoseconds slow_after = std::chrono::seconds(60);
  // Case threads share the loop's processor until a case runs this long (see ProcessorLocality).
  std::chrono::nanoseconds spread_after = std::chrono::microseconds(500);
  // Results reported while the loop does not wait are handed over (RunReport::flush) at the
  // first of them and then at most this often; before the loop waits, at once.
  std::chrono::nanoseconds hand_over_every = std::chrono::milliseconds(5);
  std::size_t stack_size = 2 * 1024 * 1024;  // from stack_size_from_variable
  // When given, set as the run ends, normally or by an exception (an output error), to whether
  // cases are still running on threads that nothing can stop: the process must then end without
  // destroying what they may use.
  bool* cases_left_running = nullptr;
  // When given, a case that ends the process is reported there (see ProcessEndWatch); the run
  // fills in the running cases itself.
  std::optional<ProcessEndScene> process_end;
  // What starts each case; null runs every case's entry on its thread in this process.
  CaseLauncher* launcher = nullptr;
  // Whether the run gives back at its end what the process's end would (see AfterRun).
  AfterRun after_run = AfterRun::kProgramGoesOn;
};

// `workers` is the most cases that run at once. While the case threads share the loop's
// processor, the loop lets each new one run before it starts the next (CaseThreads::give_way):
// a short case has then ended, and the cases take turns; a case that blocks or runs on gives the
// processor back, and the loop goes on starting cases beside it.
//
// Reports the whole run, `on_run_begin` through `on_run_end`, and returns the final state, whose
// verdict gives the exit status. Output errors of the writer or the log file propagate as
// OutputError; a case thread that the system refuses for a reason other than a thread limit throws
// InternalFailure ("failed to spawn thread to run test: ..."), which the caller turns into the
// internal-failure report and status 101. Cases still running when fail-fast stops the run are
// left behind, detached; the catalogue's descriptors must therefore live for the whole process.
RunState execute_run(const RunLoopConfig& config, std::span<const SelectedCase> selection,
                     std::size_t filtered_out, RunReport& report);

}  // namespace vesk::runner
