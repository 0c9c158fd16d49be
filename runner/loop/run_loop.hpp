// The run loop: orders the selected cases, runs each on a thread of its own with its output
// captured, and feeds the report writer in completion order.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "runner/options/select_cases.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/run_report.hpp"
#include "runner/run_options.hpp"

namespace vesk::runner {

struct RunLoopConfig {
  std::size_t workers = 1;
  bool capture = true;
  bool run_cases = true;
  bool fail_fast = false;
  std::optional<TimeOptions> time_options;
  std::optional<std::uint64_t> seed;  // shuffles the work queue when present
  std::chrono::nanoseconds slow_after = std::chrono::seconds(60);
  std::size_t stack_size = 2 * 1024 * 1024;
};

// Reports `on_run_begin` through every `on_case_done`; the caller then calls `on_run_end` with
// the returned state. Output errors of the writer or the log file propagate as OutputError.
RunState execute_run(const RunLoopConfig& config, std::span<const SelectedCase> selection,
                     std::size_t filtered_out, RunReport& report, LogFile* log);

}  // namespace vesk::runner
