// A report writer that hands the text of its events to standard output in as few writes as
// possible without holding any back: the wrapped writer produces the text piece by piece, and it
// is written with one system call when the run loop is about to wait (`flush`) and at the end of
// a listing or a run. A watcher of a pipe thus sees every result as soon as the loop has nothing
// else ready, and results that are ready together arrive together. When standard output refuses
// the text, the OutputError out of `flush` ends the run before another case starts.
#pragma once

#include <memory>

#include "runner/report/forwarding_report.hpp"
#include "runner/report/output_device.hpp"

namespace vesk::runner {

class CoalescingReport final : public ForwardingReport {
 public:
  // `writer` writes into `out`, which must outlive this report.
  CoalescingReport(std::unique_ptr<RunReport> writer, DeferredOutput& out)
      : ForwardingReport(std::move(writer)), out_(out) {}

  void on_listing_end(const ListingCounters& counters) override;
  void on_run_end(const RunState& state) override;
  void flush() override;

 private:
  DeferredOutput& out_;
};

}  // namespace vesk::runner
