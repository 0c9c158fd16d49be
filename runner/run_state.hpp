// A case's outcome and the counters and outcome lists of a run: what the run loop fills in and
// every report format reads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

// How a case ended. Every writer switches over all of them, so that the compiler names each
// place a new kind must reach. TimeLimitExceeded is the failure of `--ensure-time`; the notice of a
// case still running after 60 s is no outcome, but a report hook of its own (`on_case_slow`).
enum class CaseResultKind : std::uint8_t {
  Passed,
  Failed,
  FailedWithNote,
  Ignored,
  TimeLimitExceeded
};

struct CaseResult {
  CaseResultKind kind = CaseResultKind::Passed;
  std::string note;  // only for FailedWithNote
  bool is_failure() const {
    switch (kind) {
      case CaseResultKind::Passed:
      case CaseResultKind::Ignored:
        return false;
      case CaseResultKind::Failed:
      case CaseResultKind::FailedWithNote:
      case CaseResultKind::TimeLimitExceeded:
        break;
    }
    return true;
  }
};

struct CompletedCase {
  const runner::CaseDescriptor* descriptor = nullptr;
  CaseResult result;
  std::optional<std::chrono::nanoseconds> exec_time;  // only when time reporting is on
  std::string output;  // captured bytes of both streams; empty under no-capture
};

// A reported case with the output that the outcome sections show.
struct ReportedCase {
  const runner::CaseDescriptor* descriptor = nullptr;
  std::string output;
};

struct RunState {
  std::size_t total = 0;
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t measured = 0;
  std::size_t filtered_out = 0;
  std::optional<std::chrono::nanoseconds> exec_time;
  std::vector<ReportedCase> passed_cases;
  std::vector<ReportedCase> failed_cases;  // FailedWithNote output ends in "note: " + note
  std::vector<ReportedCase> time_limit_exceeded_cases;
  std::vector<ReportedCase> ignored_cases;

  // Counts the outcome and files it under its list, as the runner does before `on_case_done`.
  void record(const CompletedCase& done);
  // The verdict of the run, whatever the format: no case failed. The exit status follows it.
  bool succeeded() const { return failed == 0; }
};

struct ListingCounters {
  std::size_t tests = 0;
  std::size_t benchmarks = 0;
  std::size_t ignored = 0;
};

}  // namespace vesk::runner
