// A report writer that hands the text of its events to standard output in as few writes as
// possible without holding any back: the wrapped writer produces the text piece by piece, and it
// is written with one system call when the run loop is about to wait (`flush`) and at the end of
// a listing or a run. A watcher of a pipe thus sees every result as soon as the loop has nothing
// else ready, and results that are ready together arrive together.
//
// The log file of `--logfile` takes its line of each listed case and each outcome here, as one
// more reader of the events. Its lines are held the same way and handed over in the same step,
// right after the console has taken its text: the log never holds a line whose report text the
// console refused. When the console refuses, the held lines are dropped with it, and the refusal
// (an OutputError out of `flush`) ends the run before another case starts.
#pragma once

#include <memory>

#include "runner/report/forwarding_report.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/output_device.hpp"

namespace vesk::runner {

class CoalescingReport final : public ForwardingReport {
 public:
  // `writer` writes into `out`; `out` and `log` (none without `--logfile`) must outlive this
  // report, and the lines held in `log` are written by it.
  CoalescingReport(std::unique_ptr<RunReport> writer, DeferredOutput& out, LogFile* log)
      : ForwardingReport(std::move(writer)), out_(out), log_(log) {}

  void on_case_listed(const CaseDescriptor& descriptor, std::string_view kind_word) override;
  void on_listing_end(const ListingCounters& counters) override;
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  void on_run_end(const RunState& state) override;
  void flush() override;

 private:
  // The console's text, then the log's lines behind it.
  void hand_over();

  DeferredOutput& out_;
  LogFile* log_;
};

}  // namespace vesk::runner
