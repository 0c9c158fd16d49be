// The events of a listing or a run, the run's counters, and the interface through which they
// reach the chosen report format.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_model/case_descriptor.hpp"

namespace vesk::runner {

enum class CaseResultKind : std::uint8_t { Passed, Failed, FailedWithNote, Ignored, OverTime };

struct CaseResult {
  CaseResultKind kind = CaseResultKind::Passed;
  std::string note;  // only for FailedWithNote
  bool is_failure() const {
    return kind == CaseResultKind::Failed || kind == CaseResultKind::FailedWithNote ||
           kind == CaseResultKind::OverTime;
  }
};

struct CompletedCase {
  const conformance::CaseDescriptor* descriptor = nullptr;
  CaseResult result;
  std::optional<std::chrono::nanoseconds> exec_time;  // only when time reporting is on
  std::string output;  // captured bytes of both streams; empty under no-capture
};

// A reported case with the output that the outcome sections show.
struct ReportedCase {
  const conformance::CaseDescriptor* descriptor = nullptr;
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
  std::vector<ReportedCase> overtime_cases;
  std::vector<ReportedCase> ignored_cases;
  bool show_output = false;

  // Counts the outcome and files it under its list, as the runner does after `on_case_done`.
  void record(const CompletedCase& done);
};

struct ListingCounters {
  std::size_t tests = 0;
  std::size_t benchmarks = 0;
  std::size_t ignored = 0;
};

// Raised by a writer when standard output (or the log file) refuses text; it ends the listing
// or the run with status 101.
class OutputError {
 public:
  explicit OutputError(int error_code) : error_code_(error_code) {}
  int error_code() const { return error_code_; }

 private:
  int error_code_;
};

// One report format. Operations are called on the run loop's thread only, in the order listed.
class RunReport {
 public:
  virtual ~RunReport() = default;
  virtual void on_listing_begin() = 0;
  virtual void on_case_listed(const conformance::CaseDescriptor& descriptor,
                              std::string_view kind_word) = 0;
  virtual void on_listing_end(const ListingCounters& counters) = 0;
  virtual void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) = 0;
  virtual void on_case_begin(const conformance::CaseDescriptor& descriptor) = 0;
  virtual void on_case_slow(const conformance::CaseDescriptor& descriptor) = 0;
  // `done` is valid only during the call (the junit writer keeps its own copy).
  virtual void on_case_done(const CompletedCase& done, const RunState& state) = 0;
  // Returns true when no case failed.
  virtual bool on_run_end(const RunState& state) = 0;
  // The run loop is about to wait, or a case is about to write to the console itself: whatever
  // has been reported must reach the output now. Writers that write through at once keep this.
  virtual void flush() {}
};

}  // namespace vesk::runner
