// The interface through which the events of a listing or a run reach the chosen report format,
// and the output error that any of its hooks may raise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runner/run_state.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

// Raised by a writer when standard output (or the log file) refuses text; it ends the listing
// or the run with status 101.
class OutputError {
 public:
  explicit OutputError(int error_code) : error_code_(error_code) {}
  int error_code() const { return error_code_; }

 private:
  int error_code_;
};

// One report format: it writes the events it is given and decides nothing (the exit status is
// the run state's, `RunState::succeeded`). Every hook is called on the run loop's thread only, in
// the order listed, and does nothing unless the format overrides it; any hook may throw
// OutputError.
class RunReport {
 public:
  virtual ~RunReport() = default;
  // Once, before the first listed case.
  virtual void on_listing_begin() {}
  // Per selected case of a listing, in selection order; `kind_word` is "test".
  virtual void on_case_listed(const runner::CaseDescriptor& /*descriptor*/,
                              std::string_view /*kind_word*/) {}
  // Once, after the last listed case.
  virtual void on_listing_end(const ListingCounters& /*counters*/) {}
  // Once, after selection and before the first case starts; `seed` when the order is shuffled.
  virtual void on_run_begin(std::size_t /*case_count*/, std::optional<std::uint64_t> /*seed*/) {}
  // Per case, when it is started (also a case that is not run).
  virtual void on_case_begin(const runner::CaseDescriptor& /*descriptor*/) {}
  // Per case at most once, with several workers, when it has run 60 s and is not done yet.
  virtual void on_case_slow(const runner::CaseDescriptor& /*descriptor*/) {}
  // Per case, when its outcome arrives, in completion order; `state` counts it already.
  // `done` is valid only during the call (the junit writer keeps its own copy).
  virtual void on_case_done(const CompletedCase& /*done*/, const RunState& /*state*/) {}
  // Once, after the last outcome (or the one that stopped a fail-fast run), with the final state.
  virtual void on_run_end(const RunState& /*state*/) {}
  // Whenever the run loop is about to wait, or a case is about to write to the console itself:
  // whatever has been reported must reach the output now. Writers that write through at once
  // keep this.
  virtual void flush() {}
};

}  // namespace vesk::runner
