#include "runner/report/pretty_report.hpp"

#include <string>

#include "common/concat.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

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
  if (counters.tests != 0 || counters.benchmarks != 0) text += '\n';
  text += count_with_noun(counters.tests, "test") + ", " +
          count_with_noun(counters.benchmarks, "benchmark") + "\n";
  text_.plain(text);
}

void PrettyReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  text_.running_line(case_count, seed);
}

void PrettyReport::on_case_begin(const runner::CaseDescriptor& descriptor) {
  if (!several_workers_) write_case_start(descriptor);
}

void PrettyReport::on_case_slow(const runner::CaseDescriptor& descriptor) {
  text_.slow_line(descriptor);
}

void PrettyReport::on_case_done(const CompletedCase& done, const RunState& /*state*/) {
  const runner::CaseDescriptor& descriptor = *done.descriptor;
  if (several_workers_) write_case_start(descriptor);
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      text_.colored("ok", Color::Green);
      break;
    case CaseResultKind::Failed:
    case CaseResultKind::FailedWithNote:
      text_.colored("FAILED", Color::Red);
      break;
    case CaseResultKind::TimeLimitExceeded:
      text_.colored(concat({"FAILED (", kTimeLimitExceeded, ")"}), Color::Red);
      break;
    case CaseResultKind::Ignored:
      text_.colored(descriptor.ignore_message
                        ? "ignored, " + std::string(*descriptor.ignore_message)
                        : std::string("ignored"),
                    Color::Yellow);
      break;
  }
  write_time(done);
  text_.plain("\n");
}

void PrettyReport::on_run_end(const RunState& state) {
  if (show_output_) text_.outcome_section("successes", state.passed_cases);
  if (state.failed != 0) {
    if (!state.failed_cases.empty()) text_.outcome_section("failures", state.failed_cases);
    if (!state.time_limit_exceeded_cases.empty()) {
      text_.outcome_section(concat({"failures (", kTimeLimitExceeded, ")"}),
                            state.time_limit_exceeded_cases);
    }
  }
  text_.summary(state);
}

void PrettyReport::write_case_start(const runner::CaseDescriptor& descriptor) {
  text_.plain("test " + std::string(descriptor.name) + " ... ");
}

void PrettyReport::write_time(const CompletedCase& done) {
  if (!done.exec_time) return;
  const std::string time = " <" + format_case_time(*done.exec_time) + ">";
  if (time_options_) {
    const TimeLimits limits = time_options_->limits_for(done.descriptor->case_kind);
    if (time_reached(*done.exec_time, limits.critical)) {
      text_.colored(time, Color::Red);
      return;
    }
    if (time_reached(*done.exec_time, limits.warn)) {
      text_.colored(time, Color::Yellow);
      return;
    }
  }
  text_.plain(time);
}

}  // namespace vesk::runner
