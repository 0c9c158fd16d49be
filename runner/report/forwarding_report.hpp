// A report that hands every event to the reports it holds, to each in the order given, so that
// one listing or run can have several readers (the console's writer, the log file). A decorator
// derives from it with the one report it wraps and overrides only the hooks it adds to, calling
// the wrapped report from there, so that a hook added to RunReport reaches every reader without a
// line in each decorator.
//
// When a reader throws (an output refused, memory run out), the readers after it do not get that
// event, and the report is spent: no later event reaches any reader. A reader placed behind
// another thus never tells of an event whose text the earlier one refused.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

class ForwardingReport : public RunReport {
 public:
  explicit ForwardingReport(std::unique_ptr<RunReport> wrapped);
  explicit ForwardingReport(std::vector<std::unique_ptr<RunReport>> readers);

  void on_listing_begin() override;
  void on_case_listed(const CaseDescriptor& descriptor, std::string_view kind_word) override;
  void on_listing_end(const ListingCounters& counters) override;
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  void on_case_begin(const CaseDescriptor& descriptor) override;
  void on_case_slow(const CaseDescriptor& descriptor) override;
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  void on_run_end(const RunState& state) override;
  void flush() override;

 private:
  template <typename Hook>
  void to_each_reader(const Hook& hook);

  std::vector<std::unique_ptr<RunReport>> readers_;
  bool spent_ = false;
};

}  // namespace vesk::runner
