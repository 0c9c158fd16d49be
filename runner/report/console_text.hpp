// The pieces that the pretty and terse reports have in common, written through the output
// device with the report's colours: listing lines, the running line, outcome sections and the
// summary line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runner/report/color_palette.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

class ConsoleText {
 public:
  ConsoleText(OutputDevice& device, ColorPalette palette)
      : device_(device), palette_(std::move(palette)) {}

  void plain(std::string_view piece) { device_.write(piece); }
  // The word in `color`, when the palette has that colour (ColorPalette::write_word).
  void colored(std::string_view word, Color color);

  // name + ": " + kind word; listings are never coloured.
  void listed_line(const runner::CaseDescriptor& descriptor, std::string_view kind_word);
  // An empty line, then "running N tests" and the seed in effect.
  void running_line(std::size_t case_count, std::optional<std::uint64_t> seed);
  void slow_line(const runner::CaseDescriptor& descriptor);
  // The title, every non-empty output as a block, the title again and the names sorted by bytes.
  void outcome_section(std::string_view title, const std::vector<ReportedCase>& cases);
  // "test result: ", the verdict, the counts and the run time, then an empty line.
  void summary(const RunState& state);

 private:
  OutputDevice& device_;
  ColorPalette palette_;
};

}  // namespace vesk::runner
