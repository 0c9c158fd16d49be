// Makes the report writer for the chosen format and mode.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "runner/report/color_palette.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "runner/run_options.hpp"

namespace vesk::runner {

struct ReportSettings {
  ReportFormat format;
  bool list_mode = false;
  ColorPalette palette;     // used by pretty and terse in run mode only
  std::size_t workers = 1;  // the pretty format writes lines differently with several
  std::optional<TimeOptions> time_options;
  bool show_output = false;  // --show-output: the output of passed cases too
};

// The writer over `out`, which must outlive it, as the format's row makes it. In list mode
// nothing is coloured, and a format whose listing is the default format's gets that writer.
std::unique_ptr<RunReport> make_run_report(const ReportSettings& settings, OutputDevice& out);

}  // namespace vesk::runner
