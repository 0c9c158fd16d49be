/*
 * Writes the human-readable report, handing listing lines, the running line, sections and the
 * summary to `text_`. With one worker a case's line is made in two steps: its start when the case
 * begins, its result when the case is done. With several workers both parts are written together
 * at the end, so that lines of different cases do not mix. The end of the run adds the outcome
 * sections and then the summary.
 */
#include "runner/report/pretty_report.hpp"

#include <string>

#include "common/concat.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

// Adds an "s" for every count but one: "0 tests", "1 test", "2 tests".
std::string count_with_noun(std::size_t count, std::string_view noun) {
  std::string text = std::to_string(count) + " " + std::string(noun);
  if (count != 1) text += 's';
  return text;
}

}  // namespace

PrettyReport::PrettyReport(OutputDevice& out, ColorPalette palette, bool several_workers,
                           std::optional<TimeOptions> time_options, bool show_output)
    : text_(out, std::move(palette)),
      several_workers_(several_workers),
      time_options_(time_options),
      show_output_(show_output) {}

void PrettyReport::on_case_listed(const runner::CaseDescriptor& descriptor,
                                  std::string_view kind_word) {
  text_.listed_line(descriptor, kind_word);
}

void PrettyReport::on_listing_end(const ListingCounters& counters) {
  std::string text;
  // The blank line separates the counts from the listed cases, so an empty listing starts directly
  // with "0 tests, 0 benchmarks".
  if (counters.tests != 0 || counters.benchmarks != 0) text += '\n';
  text += count_with_noun(counters.tests, "test") + ", " +
          count_with_noun(counters.benchmarks, "benchmark") + "\n";
  text_.plain(text);
}

void PrettyReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  text_.running_line(case_count, seed);
}

void PrettyReport::on_case_begin(const runner::CaseDescriptor& descriptor) {
  if (several_workers_) return;
  ConsoleText::Line line(text_);
  add_case_start(line, descriptor);
  line.write();
}

void PrettyReport::on_case_slow(const runner::CaseDescriptor& descriptor) {
  text_.slow_line(descriptor);
}

void PrettyReport::on_case_done(const CompletedCase& done, const RunState& /*state*/) {
  const runner::CaseDescriptor& descriptor = *done.descriptor;
  // `word` may be a view into this string, so it is declared outside the switch and must stay
  // unchanged until the line is written.
  std::string joined_word;  // for the results whose word is made of two parts
  std::string_view word;
  // Red stands for the failing kinds, which do not set a color; passed and ignored cases replace
  // it.
  Color color = Color::Red;
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      word = "ok";
      color = Color::Green;
      break;
    case CaseResultKind::Failed:
    case CaseResultKind::FailedWithNote:
      word = "FAILED";
      break;
    case CaseResultKind::TimeLimitExceeded:
      joined_word = concat({"FAILED (", kTimeLimitExceeded, ")"});
      word = joined_word;
      break;
    case CaseResultKind::Ignored:
      if (descriptor.ignore_message) {
        joined_word = "ignored, " + std::string(*descriptor.ignore_message);
        word = joined_word;
      } else {
        word = "ignored";
      }
      color = Color::Yellow;
      break;
  }
  const std::string time =
      done.exec_time ? " <" + format_case_time(*done.exec_time) + ">" : std::string();
  ConsoleText::Line line(text_);
  // With one worker `on_case_begin` has already written this part, and adding it again would
  // repeat the name.
  if (several_workers_) add_case_start(line, descriptor);
  line.colored(word, color);
  if (done.exec_time) {
    if (const std::optional<Color> time_color = color_of_time(done)) {
      line.colored(time, *time_color);
    } else {
      line.plain(time);
    }
  }
  line.plain("\n").write();
}

void PrettyReport::on_run_end(const RunState& state) {
  if (show_output_) text_.outcome_section("successes", state.passed_cases);
  // Failures and exceeded time limits are kept in separate lists, so each section appears only
  // when its own list has entries.
  if (state.failed != 0) {
    if (!state.failed_cases.empty()) text_.outcome_section("failures", state.failed_cases);
    if (!state.time_limit_exceeded_cases.empty()) {
      text_.outcome_section(concat({"failures (", kTimeLimitExceeded, ")"}),
                            state.time_limit_exceeded_cases);
    }
  }
  text_.summary(state);
}

void PrettyReport::add_case_start(ConsoleText::Line& line,
                                  const runner::CaseDescriptor& descriptor) {
  line.plain("test ").plain(descriptor.name).plain(" ... ");
}

// `exec_time` must hold a value once time options are set, since it is dereferenced unchecked;
// `on_case_done` tests it before calling. The critical limit is compared first because a time that
// reaches it usually reaches the warning limit too: with limits of 50 and 100 ms, 120 ms gives
// red, 70 ms yellow and 20 ms no color.
std::optional<Color> PrettyReport::color_of_time(const CompletedCase& done) const {
  if (!time_options_) return std::nullopt;
  const TimeLimits limits = time_options_->limits_for(done.descriptor->case_kind);
  if (time_reached(*done.exec_time, limits.critical)) return Color::Red;
  if (time_reached(*done.exec_time, limits.warn)) return Color::Yellow;
  return std::nullopt;
}

}  // namespace vesk::runner
