// The json format: every event of a listing or a run as one line holding one object.
#pragma once

#include <string>

#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

class JsonReport final : public RunReport {
 public:
  // `show_output`: the output of passed cases too.
  explicit JsonReport(OutputDevice& out, bool show_output = false)
      : out_(out), show_output_(show_output) {}

  void on_listing_begin() override;
  void on_case_listed(const runner::CaseDescriptor& descriptor,
                      std::string_view kind_word) override;
  void on_listing_end(const ListingCounters& counters) override;
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  void on_case_begin(const runner::CaseDescriptor& descriptor) override;
  void on_case_slow(const runner::CaseDescriptor& descriptor) override;
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  void on_run_end(const RunState& state) override;

 private:
  OutputDevice& out_;
  bool show_output_;
  std::string line_;  // the event being written
};

}  // namespace vesk::runner
