#include "runner/options/parse_run_options.hpp"

#include <limits>
#include <optional>

#include "common/decimal_number.hpp"
#include "runner/options/command_line_matcher.hpp"
#include "runner/options/environment_rules.hpp"
#include "runner/options/environment_variables.hpp"
#include "runner/options/option_messages.hpp"
#include "runner/options/run_help_text.hpp"
#include "runner/options/run_option_table.hpp"

namespace vesk::runner {

namespace {

// Turns the matched options into a configuration, one validation step at a time and in a fixed
// order, so that with several faults the same one is always reported. A step returns the
// outcome that ends parsing, or nothing to go on.
class RunOptionsBuilder {
 public:
  RunOptionsBuilder(const MatchedOptions& matched, const Environment& env)
      : matched_(matched), env_(env) {}

  std::optional<ParseRunOptionsResult> check_experimental_switch() {
    const std::string* z = matched_.value("Z");
    if (z == nullptr) return std::nullopt;
    if (!env_.get(variables::kUnstable)) {
      return OptionsError{messages::experimental_options_not_allowed()};
    }
    if (*z != "unstable-options") return OptionsError{messages::unrecognized_z_value()};
    experimental_ = true;
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> refuse_experimental_options() const {
    if (experimental_) return std::nullopt;
    constexpr std::string_view kExperimental[] = {
        "force-run-in-process", "exclude-should-fail", "fail-fast",
        "report-time",          "ensure-time",         "shuffle",
        "shuffle-seed"};
    for (std::string_view name : kExperimental) {
      if (matched_.has(name)) return OptionsError{messages::experimental_option_refused(name)};
    }
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_time_options() {
    if (!matched_.has("report-time") && !matched_.has("ensure-time")) return std::nullopt;
    TimeOptions time;
    time.excess_is_failure = matched_.has("ensure-time");
    const std::pair<std::string_view, TimeLimits*> kinds[] = {
        {variables::kTimeUnit, &time.unit},
        {variables::kTimeIntegration, &time.integration},
        {variables::kTimeDoc, &time.doc}};
    for (const auto& [name, limits] : kinds) {
      auto read = read_time_limits(env_, name, *limits);
      if (auto* failure = std::get_if<InternalFailure>(&read)) return std::move(*failure);
      *limits = std::get<TimeLimits>(read);
    }
    options_.time_options = time;
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_shuffle() {
    options_.shuffle =
        matched_.has("shuffle") || (experimental_ && flag_variable_set(env_, variables::kShuffle));
    if (const std::string* seed = matched_.value("shuffle-seed")) {
      const auto parsed = parse_decimal_u64(*seed);
      if (const auto* fault = std::get_if<NumberFault>(&parsed)) {
        return OptionsError{messages::shuffle_seed_not_a_number(number_fault_reason(*fault))};
      }
      options_.shuffle_seed = std::get<std::uint64_t>(parsed);
    } else if (experimental_) {
      auto read = read_shuffle_seed_variable(env_);
      if (auto* failure = std::get_if<InternalFailure>(&read)) return std::move(*failure);
      options_.shuffle_seed = std::get<std::optional<std::uint64_t>>(read);
    }
    return std::nullopt;
  }

  void take_plain_flags() {
    options_.exact = matched_.has("exact");
    options_.list = matched_.has("list");
    options_.skip = matched_.values("skip");
    options_.bench = matched_.has("bench");
    options_.run_cases = !options_.bench || matched_.has("test");
    if (const std::string* path = matched_.value("logfile")) options_.logfile = *path;
    options_.force_run_in_process = matched_.has("force-run-in-process");
    options_.exclude_expect_stop = matched_.has("exclude-should-fail");
    options_.fail_fast = matched_.has("fail-fast");
    options_.show_output = matched_.has("show-output");
  }

  std::optional<ParseRunOptionsResult> read_ignored_mode() {
    const bool include = matched_.has("include-ignored");
    const bool only = matched_.has("ignored");
    if (include && only) return OptionsError{messages::ignored_modes_exclusive()};
    options_.ignored_mode =
        include ? IgnoredMode::Include : (only ? IgnoredMode::Only : IgnoredMode::Normal);
    return std::nullopt;
  }

  void read_filters_and_capture() {
    options_.filters = matched_.free_arguments();
    options_.no_capture = matched_.has("no-capture") || matched_.has("nocapture") ||
                          flag_variable_set(env_, variables::kNoCapture);
  }

  std::optional<ParseRunOptionsResult> read_test_threads() {
    const std::string* text = matched_.value("test-threads");
    if (text == nullptr) return std::nullopt;
    const auto parsed = parse_decimal_u64(*text);
    if (const auto* fault = std::get_if<NumberFault>(&parsed)) {
      return OptionsError{messages::test_threads_not_a_number(number_fault_reason(*fault))};
    }
    const std::uint64_t count = std::get<std::uint64_t>(parsed);
    if (count == 0) return OptionsError{messages::test_threads_zero()};
    if (count > std::numeric_limits<std::size_t>::max()) {
      return OptionsError{
          messages::test_threads_not_a_number(number_fault_reason(NumberFault::TooLarge))};
    }
    options_.test_threads = static_cast<std::size_t>(count);
    return std::nullopt;
  }

  std::optional<ParseRunOptionsResult> read_color() {
    const std::string* text = matched_.value("color");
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
    const std::string* text = matched_.value("format");
    if (text == nullptr) {
      options_.format = matched_.has("quiet") ? ReportFormat::Terse : ReportFormat::Pretty;
      return std::nullopt;
    }
    if (*text == "pretty") {
      options_.format = ReportFormat::Pretty;
    } else if (*text == "terse") {
      options_.format = ReportFormat::Terse;
    } else if (*text == "json" || *text == "junit") {
      if (!experimental_) return OptionsError{messages::experimental_format_refused(*text)};
      options_.format = *text == "json" ? ReportFormat::Json : ReportFormat::Junit;
    } else {
      return OptionsError{messages::bad_format(*text)};
    }
    return std::nullopt;
  }

  ConfiguredRun finish() const { return ConfiguredRun{options_, matched_.has("logfile")}; }

 private:
  const MatchedOptions& matched_;
  const Environment& env_;
  bool experimental_ = false;
  RunOptions options_;
};

}  // namespace

ParseRunOptionsResult parse_run_options(std::span<const std::string> argv, const Environment& env) {
  const std::span<const std::string> words = argv.empty() ? argv : argv.subspan(1);
  auto syntax = match_command_line(run_option_table(), words);
  if (auto* error = std::get_if<SyntaxError>(&syntax)) {
    return OptionsError{std::move(error->message)};
  }
  const MatchedOptions& matched = std::get<MatchedOptions>(syntax);
  if (matched.has("help")) {
    return HelpRequested{run_help_text(argv.empty() ? std::string_view("...") : argv.front())};
  }

  RunOptionsBuilder builder(matched, env);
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
