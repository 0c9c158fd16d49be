// A report writer that hands each event's text to standard output in one write, after the
// wrapped writer has produced it piece by piece.
#pragma once

#include <memory>

#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

class EventFlushingReport final : public RunReport {
 public:
  // `writer` writes into `out`, which must outlive this report.
  EventFlushingReport(std::unique_ptr<RunReport> writer, EventBufferedOutput& out)
      : writer_(std::move(writer)), out_(out) {}

  void on_listing_begin() override;
  void on_case_listed(const conformance::CaseDescriptor& descriptor,
                      std::string_view kind_word) override;
  void on_listing_end(const ListingCounters& counters) override;
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  void on_case_begin(const conformance::CaseDescriptor& descriptor) override;
  void on_case_slow(const conformance::CaseDescriptor& descriptor) override;
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  bool on_run_end(const RunState& state) override;

 private:
  std::unique_ptr<RunReport> writer_;
  EventBufferedOutput& out_;
};

}  // namespace vesk::runner
