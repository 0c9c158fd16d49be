/*
 * Writes run progress as compact marks and leaves the detailed sections to the end of the run.
 * Marks pile up on one line until it is full or a failure needs a line of its own; either event
 * first closes the line with the progress count. Two counters drive this: one covers all results
 * so far, the other only the marks on the open line.
 */
#include "runner/report/terse_report.hpp"

#include <string>

#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

// A watcher of a pipe sees a line end at least this often.
constexpr std::size_t kResultsPerLine = 87;

}  // namespace

// Must come before the first result, as the progress count shows this total.
void TerseReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  total_ = case_count;
  text_.running_line(case_count, seed);
}

void TerseReport::on_case_done(const CompletedCase& done, const RunState& /*state*/) {
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      return write_mark(".", Color::Green);
    case CaseResultKind::Ignored:
      return write_mark("i", Color::Yellow);
    case CaseResultKind::Failed:
    case CaseResultKind::FailedWithNote:
    case CaseResultKind::TimeLimitExceeded:
      break;
  }
  // A failure has a line of its own.
  if (column_ != 0) write_progress();
  // The failure counts as a result but takes no column, and it is counted after the progress
  // above, which therefore covers only earlier results.
  ++count_;
  ConsoleText::Line(text_)
      .plain(done.descriptor->name)
      .plain(" --- ")
      .colored("FAILED", Color::Red)
      .plain("\n")
      .write();
}

void TerseReport::on_run_end(const RunState& state) {
  if (show_output_) text_.outcome_section("successes", state.passed_cases);
  if (state.failed != 0) text_.outcome_section("failures", state.failed_cases);
  text_.summary(state);
  // When the run's single case was ignored, its reason is printed after the summary, provided it
  // has one.
  if (state.total == 1 && state.ignored == 1 && !state.ignored_cases.empty()) {
    const runner::CaseDescriptor& descriptor = *state.ignored_cases.front().descriptor;
    if (descriptor.ignore_message) {
      text_.plain("test: " + std::string(descriptor.name) +
                  ", ignore_message: " + std::string(*descriptor.ignore_message) + "\n\n");
    }
  }
}

void TerseReport::write_mark(std::string_view mark, Color color) {
  ConsoleText::Line(text_).colored(mark, color).write();
  ++count_;
  ++column_;
  // With 200 passing cases, lines end in " 87/200" and " 174/200", and the last 26 marks get no
  // count from here.
  if (column_ == kResultsPerLine) write_progress();
}

void TerseReport::write_progress() {
  const DecimalDigits count(count_);
  const DecimalDigits total(total_);
  ConsoleText::Line(text_)
      .plain(" ")
      .plain(count.view())
      .plain("/")
      .plain(total.view())
      .plain("\n")
      .write();
  column_ = 0;
}

}  // namespace vesk::runner
