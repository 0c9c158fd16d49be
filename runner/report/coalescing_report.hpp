// A report writer that hands the text of its events to standard output in as few writes as
// possible without holding any back: the wrapped writer produces the text piece by piece, and it
// is written with one system call when the run loop is about to wait (`flush`) and at the end of
// a listing or a run. A watcher of a pipe thus sees every result as soon as the loop has nothing
// else ready, and results that are ready together arrive together.
#pragma once

#include <memory>

#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

class CoalescingReport final : public RunReport {
 public:
  // `writer` writes into `out`, which must outlive this report.
  CoalescingReport(std::unique_ptr<RunReport> writer, DeferredOutput& out)
      : writer_(std::move(writer)), out_(out) {}

  void on_listing_begin() override { writer_->on_listing_begin(); }
  void on_case_listed(const conformance::CaseDescriptor& descriptor,
                      std::string_view kind_word) override {
    writer_->on_case_listed(descriptor, kind_word);
  }
  void on_listing_end(const ListingCounters& counters) override;
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override {
    writer_->on_run_begin(case_count, seed);
  }
  void on_case_begin(const conformance::CaseDescriptor& descriptor) override {
    writer_->on_case_begin(descriptor);
  }
  void on_case_slow(const conformance::CaseDescriptor& descriptor) override {
    writer_->on_case_slow(descriptor);
  }
  void on_case_done(const CompletedCase& done, const RunState& state) override {
    writer_->on_case_done(done, state);
  }
  bool on_run_end(const RunState& state) override;
  void flush() override;

 private:
  std::unique_ptr<RunReport> writer_;
  DeferredOutput& out_;
};

}  // namespace vesk::runner
