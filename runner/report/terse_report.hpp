// The terse format: one character per case, at most 87 to a line with a progress count, and the
// failures named on lines of their own.
#pragma once

#include <cstddef>

#include "runner/report/color_palette.hpp"
#include "runner/report/console_text.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

class TerseReport final : public RunReport {
 public:
  // `show_output`: the output of passed cases too.
  TerseReport(OutputDevice& out, ColorPalette palette, bool show_output = false)
      : text_(out, std::move(palette)), show_output_(show_output) {}

  void on_case_listed(const runner::CaseDescriptor& descriptor,
                      std::string_view kind_word) override {
    text_.listed_line(descriptor, kind_word);
  }
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  void on_case_slow(const runner::CaseDescriptor& descriptor) override {
    text_.slow_line(descriptor);
  }
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  void on_run_end(const RunState& state) override;

 private:
  // A passed or ignored case's mark, and the progress after a full line of them.
  void write_mark(std::string_view mark, Color color);
  void write_progress();

  ConsoleText text_;
  bool show_output_;
  std::size_t total_ = 0;
  std::size_t count_ = 0;   // results written so far
  std::size_t column_ = 0;  // result characters on the current line
};

}  // namespace vesk::runner
