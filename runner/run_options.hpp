// The run configuration built once from the runner's command line and environment.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

enum class IgnoredMode : std::uint8_t { Normal, Include, Only };
enum class ColorChoice : std::uint8_t { Auto, Always, Never };

// A report format, by its row in the table of formats (runner/report/report_formats.hpp); the
// first row, the default, is the format of a run that names none.
struct ReportFormat {
  static constexpr std::size_t kMostRows = 256;
  std::uint8_t row = 0;
  bool operator==(const ReportFormat&) const = default;
};

// A time limit in whole milliseconds; it holds every count that the time variables accept.
using LimitDuration = std::chrono::duration<std::uint64_t, std::milli>;

struct TimeLimits {
  LimitDuration warn;
  LimitDuration critical;
  bool operator==(const TimeLimits&) const = default;
};

// Whether a case that took `elapsed` has reached `limit`. The comparison is in whole
// milliseconds, which is exact for a limit in whole milliseconds and cannot overflow, however
// large the limit: converting the limit to nanoseconds could.
inline bool time_reached(std::chrono::nanoseconds elapsed, LimitDuration limit) {
  if (elapsed.count() < 0) return false;
  const auto whole_millis = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
  return static_cast<std::uint64_t>(whole_millis.count()) >= limit.count();
}

struct TimeOptions {
  bool excess_is_failure = false;
  TimeLimits unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  TimeLimits integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  TimeLimits doc{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};

  // The limits that apply to a case of `kind`; the kind without a class always has 60 s / 120 s.
  TimeLimits limits_for(runner::CaseKind kind) const {
    switch (kind) {
      case runner::CaseKind::Unit:
        return unit;
      case runner::CaseKind::Integration:
        return integration;
      case runner::CaseKind::Doc:
        return doc;
      case runner::CaseKind::Unclassified:
        break;
    }
    return {std::chrono::seconds(60), std::chrono::seconds(120)};
  }
  bool operator==(const TimeOptions&) const = default;
};

struct RunOptions {
  bool list = false;
  std::vector<std::string> filters;
  bool exact = false;
  std::vector<std::string> skip;
  IgnoredMode ignored_mode = IgnoredMode::Normal;
  bool run_cases = true;  // false under `--bench` without `--test`: every case is then ignored
  // Parsed but never read: what it changes is `run_cases`, and the catalogue holds no benchmark.
  bool bench = false;
  bool exclude_expect_stop = false;
  // Each case in a child process of its own (`--isolate`, or the isolation variable), unless
  // `--force-run-in-process` keeps them all in the runner's process.
  bool isolate = false;
  bool force_run_in_process = false;
  bool fail_fast = false;
  std::optional<std::string> logfile;
  bool no_capture = false;
  ColorChoice color = ColorChoice::Auto;
  ReportFormat format;
  bool shuffle = false;
  std::optional<std::uint64_t> shuffle_seed;
  std::optional<std::size_t> test_threads;
  std::optional<TimeOptions> time_options;
  bool show_output = false;
  bool operator==(const RunOptions&) const = default;
};

}  // namespace vesk::runner
