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

  // The pieces of a line, gathered as views and handed to the device with one call at `write`,
  // so that a line costs no memory of its own. A coloured word takes the palette's switch and
  // reset around it; on a console, what was gathered is handed over first and the word is
  // written between the console's attributes (ColorPalette::write_word_on_console). Every piece must stay
  // alive until `write`.
  class Line {
   public:
    explicit Line(ConsoleText& text) : text_(text) {}
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& plain(std::string_view piece) {
      if (count_ == kCapacity) write();
      pieces_[count_++] = piece;
      return *this;
    }
    Line& colored(std::string_view word, Color color);
    void write();

   private:
    static constexpr std::size_t kCapacity = 24;
    ConsoleText& text_;
    std::size_t count_ = 0;
    // Left uninitialised: only the first `count_` are ever read, each set before.
    union {
      std::string_view pieces_[kCapacity];
    };
  };

  void plain(std::string_view piece) { device_.write(piece); }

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
