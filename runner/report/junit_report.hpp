// The junit format: a one-line XML document written whole at the end of the run, since its
// suite element carries the totals. Listings in this format go to the pretty writer instead.
#pragma once

#include <vector>

#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

class JunitReport final : public RunReport {
 public:
  // `show_output`: the output of passed cases too.
  explicit JunitReport(OutputDevice& out, bool show_output = false)
      : out_(out), show_output_(show_output) {}

  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  // Keeps a copy of the outcome until the end of the run.
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  void on_run_end(const RunState& state) override;

 private:
  OutputDevice& out_;
  bool show_output_;
  std::vector<CompletedCase> completed_;
};

}  // namespace vesk::runner
