// The pretty format: one line per case ("test name ... ok") and a summary with outcome sections.
#pragma once

#include <optional>

#include "runner/report/color_palette.hpp"
#include "runner/report/console_text.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "runner/run_options.hpp"

namespace vesk::runner {

class PrettyReport final : public RunReport {
 public:
  // With several workers a case's line is written whole when its outcome arrives; with one, its
  // beginning is written when the case starts. `time_options` gives the limits that colour times;
  // `show_output`: the output of passed cases too.
  PrettyReport(OutputDevice& out, ColorPalette palette, bool several_workers,
               std::optional<TimeOptions> time_options, bool show_output = false);

  void on_case_listed(const runner::CaseDescriptor& descriptor,
                      std::string_view kind_word) override;
  void on_listing_end(const ListingCounters& counters) override;
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  void on_case_begin(const runner::CaseDescriptor& descriptor) override;
  void on_case_slow(const runner::CaseDescriptor& descriptor) override;
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  void on_run_end(const RunState& state) override;

 private:
  static void add_case_start(ConsoleText::Line& line, const runner::CaseDescriptor& descriptor);
  // The colour of a case's time beside its result: by the limits of its kind, when times are
  // judged.
  std::optional<Color> color_of_time(const CompletedCase& done) const;

  ConsoleText text_;
  bool several_workers_;
  std::optional<TimeOptions> time_options_;
  bool show_output_;
};

}  // namespace vesk::runner
