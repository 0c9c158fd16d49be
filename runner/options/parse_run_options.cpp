/*
 * Turns the argument list and the setting variables into a configured run, a help request, an
 * options error or an internal failure. The words are matched against the option table first; a
 * syntax error or a help request ends there, before any value is judged. A builder then fills in
 * the options step by step, and the first step to return an outcome ends parsing. Steps share the
 * options and the experimental switch, so some must precede others. A bad option value gives an
 * options error, a bad variable an internal failure.
 */
#include "runner/options/parse_run_options.hpp"

#include <limits>
#include <optional>

#include "common/decimal_number.hpp"
#include "runner/environment_variables.hpp"
#include "runner/options/command_line_matcher.hpp"
#include "runner/options/environment_rules.hpp"
#include "runner/options/option_messages.hpp"
#include "runner/options/run_help_text.hpp"
#include "runner/options/run_option_table.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::runner {

namespace {

// Turns the matched options into a configuration, one validation step at a time and in a fixed
// order, so that with several faults the same one is always reported. A step returns the
// outcome that ends parsing, or nothing to go on.
class RunOptionsBuilder {
 public:
  // Keeps references only, so the matched options and the settings must outlive the builder.
  RunOptionsBuilder(const MatchedOptions& matched, const SettingVariables& settings)
      : matched_(matched), settings_(settings) {}

  // Must run before the other steps that read `experimental_`; until it does, they treat the
  // switch as off. The setting is checked before the value, so a wrong `-Z` value on a build that
  // does not allow the switch gets the message about the build.
  std::optional<ParseRunOptionsResult> check_experimental_switch() {
    const std::string* z = value_of(RunOption::Unstable);
    if (z == nullptr) return std::nullopt;
    if (!settings_.unstable) {
      return OptionsError{messages::experimental_options_not_allowed()};
    }
    if (*z != "unstable-options") return OptionsError{messages::unrecognized_z_value()};
    experimental_ = true;
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> refuse_experimental_options() const {
    if (experimental_) return std::nullopt;
    // Goes through the rows in table order, so of several experimental options the earliest row is
    // named, whatever the order typed.
    for (const RunOptionRow& row : run_option_rows()) {
      if (row.experimental && given(row.id)) {
        return OptionsError{messages::experimental_option_refused(row.spec.long_name)};
      }
    }
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_time_options() {
    // Either option turns time reporting on; without both, the time variables are not read, and a
    // bad value in them goes unnoticed.
    if (!given(RunOption::ReportTime) && !given(RunOption::EnsureTime)) return std::nullopt;
    TimeOptions time;
    time.excess_is_failure = given(RunOption::EnsureTime);
    struct Kind {
      const std::optional<std::string>* value;
      std::string_view variable;
      TimeLimits* limits;
    };
    const Kind kinds[] = {
        {&settings_.time_unit, variables::kTimeUnit, &time.unit},
        {&settings_.time_integration, variables::kTimeIntegration, &time.integration},
        {&settings_.time_doc, variables::kTimeDoc, &time.doc}};
    for (const auto& [value, variable, limits] : kinds) {
      // `*limits` still holds the default from `TimeOptions` here and serves as the fallback, so
      // an unset variable leaves it as it was.
      auto read = read_time_limits(*value, variable, *limits);
      if (auto* failure = std::get_if<InternalFailure>(&read)) return std::move(*failure);
      *limits = std::get<TimeLimits>(read);
    }
    // Stored only after all three kinds were read, so a failure leaves no half-filled time options
    // behind.
    options_.time_options = time;
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_shuffle() {
    // The variable counts only with the experimental switch on; without it, it is ignored rather
    // than refused.
    options_.shuffle =
        given(RunOption::Shuffle) || (experimental_ && flag_variable_set(settings_.shuffle));
    // A seed on the command line wins, and the variable is then not even parsed. A seed alone does
    // not turn shuffling on: `shuffle` was settled above without it.
    if (const std::string* seed = value_of(RunOption::ShuffleSeed)) {
      const auto parsed = parse_decimal_u64(*seed);
      if (const auto* fault = std::get_if<NumberFault>(&parsed)) {
        return OptionsError{messages::shuffle_seed_not_a_number(number_fault_reason(*fault))};
      }
      options_.shuffle_seed = std::get<std::uint64_t>(parsed);
    } else if (experimental_) {
      auto read = read_shuffle_seed_variable(settings_.shuffle_seed);
      if (auto* failure = std::get_if<InternalFailure>(&read)) return std::move(*failure);
      options_.shuffle_seed = std::get<std::optional<std::uint64_t>>(read);
    }
    return std::nullopt;
  }

  void take_plain_flags() {
    options_.exact = given(RunOption::Exact);
    options_.list = given(RunOption::List);
    options_.skip = values_of(RunOption::Skip);
    options_.bench = given(RunOption::Bench);
    // Cases run unless only benchmarks were asked for: with neither option true, with Bench alone
    // false, with both true. Test without Bench changes nothing.
    options_.run_cases = !options_.bench || given(RunOption::Test);
    if (const std::string* path = value_of(RunOption::Logfile)) options_.logfile = *path;
    options_.force_run_in_process = given(RunOption::ForceRunInProcess);
    options_.exclude_expect_stop = given(RunOption::ExcludeShouldFail);
    options_.fail_fast = given(RunOption::FailFast);
    options_.show_output = given(RunOption::ShowOutput);
  }

  // The two options exclude each other, so the conflict is refused before a mode is chosen; after
  // that check at most one of the flags is true.
  std::optional<ParseRunOptionsResult> read_ignored_mode() {
    const bool include = given(RunOption::IncludeIgnored);
    const bool only = given(RunOption::Ignored);
    if (include && only) return OptionsError{messages::ignored_modes_exclusive()};
    options_.ignored_mode =
        include ? IgnoredMode::Include : (only ? IgnoredMode::Only : IgnoredMode::Normal);
    return std::nullopt;
  }

  void read_filters_and_capture() {
    options_.filters = matched_.free_arguments();
    options_.no_capture = given(RunOption::NoCapture) || given(RunOption::NoCaptureOldSpelling) ||
                          flag_variable_set(settings_.no_capture);
    // Forcing cases into the process overrides isolation from either source. This reads
    // `force_run_in_process`, so `take_plain_flags` must have run before.
    options_.isolate = (given(RunOption::Isolate) || flag_variable_set(settings_.isolate)) &&
                       !options_.force_run_in_process;
  }

  std::optional<ParseRunOptionsResult> read_test_threads() {
    const std::string* text = value_of(RunOption::TestThreads);
    // Without the option the count stays absent, and the worker-count variable is not consulted
    // here.
    if (text == nullptr) return std::nullopt;
    const auto parsed = parse_decimal_u64(*text);
    if (const auto* fault = std::get_if<NumberFault>(&parsed)) {
      return OptionsError{messages::test_threads_not_a_number(number_fault_reason(*fault))};
    }
    const std::uint64_t count = std::get<std::uint64_t>(parsed);
    // Zero parses as a number, so it needs its own check and has its own message; "+0" ends here
    // as well.
    if (count == 0) return OptionsError{messages::test_threads_zero()};
    // Where `size_t` is narrower than 64 bits, a count can parse and still not fit; it is then
    // reported as too large instead of being cut by the cast.
    if (count > std::numeric_limits<std::size_t>::max()) {
      return OptionsError{
          messages::test_threads_not_a_number(number_fault_reason(NumberFault::TooLarge))};
    }
    options_.test_threads = static_cast<std::size_t>(count);
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_color() {
    const std::string* text = value_of(RunOption::Color);
    // An absent option keeps the default of `RunOptions`. The comparisons below are exact, so
    // "Always" is refused.
    if (text == nullptr) return std::nullopt;
    if (*text == "auto") {
      options_.color = ColorChoice::Auto;
    } else if (*text == "always") {
      options_.color = ColorChoice::Always;
    } else if (*text == "never") {
      options_.color = ColorChoice::Never;
    } else {
      return OptionsError{messages::bad_color(*text)};
    }
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_format() {
    const std::string* text = value_of(RunOption::Format);
    if (text == nullptr) {
      // Quiet matters only when no format is named; an explicit format wins over it without an
      // error.
      options_.format = given(RunOption::Quiet) ? report_format_named("terse") : ReportFormat{};
      return std::nullopt;
    }
    const std::optional<ReportFormat> format = find_report_format(*text);
    if (!format) return OptionsError{messages::bad_format(*text)};
    // Checked after the lookup, so an unknown name is reported as a bad format and only a known
    // experimental one gets this refusal.
    if (format_row(*format).experimental && !experimental_) {
      return OptionsError{messages::experimental_format_refused(*text)};
    }
    options_.format = *format;
    return std::nullopt;
  }

  // Copies the options and notes beside them whether a log file was asked for. Call it last, once
  // every step has returned nothing.
  ConfiguredRun finish() const { return ConfiguredRun{options_, given(RunOption::Logfile)}; }

 private:
  bool given(RunOption id) const { return matched_.has(row_of(id)); }
  // Null when the option was not given. It yields a single value, so a repeatable option such as
  // Skip goes through `values_of` instead.
  const std::string* value_of(RunOption id) const { return matched_.value(row_of(id)); }
  const std::vector<std::string>& values_of(RunOption id) const {
    return matched_.values(row_of(id));
  }

  const MatchedOptions& matched_;
  const SettingVariables& settings_;
  bool experimental_ = false;
  RunOptions options_;
};

}  // namespace

ParseRunOptionsResult parse_run_options(std::span<const std::string> argv,
                                        const SettingVariables& settings) {
  // The first item is the program name. An empty list is passed on as it is, because `subspan(1)`
  // on it would be undefined.
  const std::span<const std::string> words = argv.empty() ? argv : argv.subspan(1);
  auto syntax = match_command_line(run_option_table(), words);
  if (auto* error = std::get_if<SyntaxError>(&syntax)) {
    return OptionsError{std::move(error->message)};
  }
  const MatchedOptions& matched = std::get<MatchedOptions>(syntax);
  // Help wins over bad values and experimental options, which are checked later, but not over a
  // syntax error, which has already returned.
  if (matched.has(row_of(RunOption::Help))) {
    return HelpRequested{run_help_text(argv.empty() ? std::string_view("...") : argv.front())};
  }

  // The builder refers to `syntax` through `matched`, so `syntax` must stay unchanged until
  // `finish` has copied the options.
  RunOptionsBuilder builder(matched, settings);
  // This order decides which of several faults is reported: with a bad thread count and a bad
  // color, the thread count is named.
  if (auto done = builder.check_experimental_switch()) return std::move(*done);
  if (auto done = builder.refuse_experimental_options()) return std::move(*done);
  if (auto done = builder.read_time_options()) return std::move(*done);
  if (auto done = builder.read_shuffle()) return std::move(*done);
  builder.take_plain_flags();
  if (auto done = builder.read_ignored_mode()) return std::move(*done);
  builder.read_filters_and_capture();
  if (auto done = builder.read_test_threads()) return std::move(*done);
  if (auto done = builder.read_color()) return std::move(*done);
  if (auto done = builder.read_format()) return std::move(*done);
  return builder.finish();
}

}  // namespace vesk::runner
