// The runner's command line and environment: the configuration built, every message, and the
// order in which faults are reported.
#include "runner/options/parse_run_options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/options/option_messages.hpp"
#include "runner/options/run_help_text.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::runner {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;
using namespace std::chrono_literals;

// An empty value is enough, because what counts is that the variable is set. It grants permission
// and no more: the command line must still pass `-Z unstable-options`, as the row
// "variable_alone_enables_nothing" shows.
const Variables kUnstable{{"VESK_TEST_UNSTABLE", ""}};

// Takes the map by value, so the row's own literal is extended and returned. emplace leaves an
// entry alone if the caller has already given one for this variable.
Variables unstable_with(Variables more) {
  more.emplace("VESK_TEST_UNSTABLE", "");
  return more;
}

ParseRunOptionsResult parse(std::vector<std::string> args, const Variables& variables) {
  // The parser takes the first word as the program's name. Without this insertion a row's first
  // option would be swallowed as that name, and the help text would not start with "cli_parse".
  args.insert(args.begin(), "cli_parse");
  // The variables pass through Environment as in a real run, so a value that is not UTF-8 counts
  // as absent. They come from the row's map alone, which keeps the variables of the machine
  // running the tests out of the result.
  return parse_run_options(args, read_runner_environment(Environment(variables)).settings);
}

// --- Orderly errors --------------------------------------------------------------------------

struct ErrorRow {
  // Ends the generated test name, so it has to be unique within its instantiation and hold
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> args;
  // The complete environment of the row: a variable not listed here is unset.
  Variables variables;
  std::string message;
};

// Has GoogleTest print the row's name for a failing parameter. It must be in the namespace of
// ErrorRow to be found.
void PrintTo(const ErrorRow& row, std::ostream* out) {
  *out << row.name;
}

// Shared by two instantiations, one for faults in the words themselves and one for faults in what
// they ask for. Both end in the same alternative of the result.
class OptionsErrors : public testing::TestWithParam<ErrorRow> {};

// Parsing stops at the first fault, so a row with several faults checks the order of the steps as
// well as the wording.
TEST_P(OptionsErrors, EndWithTheFirstFaultsMessage) {
  const ErrorRow& row = GetParam();
  const auto result = parse(row.args, row.variables);
  // Ends the test before std::get could throw on another alternative. The printed index tells
  // which outcome came instead.
  ASSERT_TRUE(std::holds_alternative<OptionsError>(result)) << "outcome " << result.index();
  // Compares the whole message, so a changed word, an extra newline or an unescaped character
  // fails the row.
  EXPECT_EQ(std::get<OptionsError>(result).message, row.message);
}

// Starts with the closing quotation mark, so a row puts an opening mark and the option's name in
// front: "\"--fail-fast" + kRefusalTail gives `"--fail-fast" is experimental: ...`. Keep the mark
// when editing the text, or the rows that use it no longer quote the name correctly.
const std::string kRefusalTail =
    "\" is experimental: it is accepted only with `-Z unstable-options` on a build that allows "
    "experimental options";

INSTANTIATE_TEST_SUITE_P(
    Syntax, OptionsErrors,
    testing::Values(
        ErrorRow{"unknown_long", {"--bogus"}, {}, "Unrecognized option: 'bogus'"},
        ErrorRow{"unknown_short", {"-x"}, {}, "Unrecognized option: 'x'"},
        ErrorRow{"no_abbreviation", {"--lis"}, {}, "Unrecognized option: 'lis'"},
        // An error is one line on standard error, whatever the words hold.
        ErrorRow{"control_characters_escaped", {"-\n"}, {}, "Unrecognized option: '\\n'"},
        ErrorRow{"color_value_escaped",
                 {"--color", "auto\r\n\x1b"},
                 {},
                 "argument for --color must be auto, always, or never (was auto\\r\\n\\u{1b})"},
        ErrorRow{"format_value_escaped",
                 {"--format", "\tjson"},
                 {},
                 "argument for --format must be " + report_format_list() + " (was \\tjson)"},
        ErrorRow{"help_with_unknown_long", {"-h", "--bogus"}, {}, "Unrecognized option: 'bogus'"},
        ErrorRow{"threads_last_item",
                 {"--test-threads"},
                 {},
                 "Argument to option 'test-threads' missing"},
        ErrorRow{"z_last_item", {"-Z"}, kUnstable, "Argument to option 'Z' missing"},
        ErrorRow{"value_on_flag", {"--list=yes"}, {}, "Option 'list' does not take an argument"},
        ErrorRow{"value_on_quiet_long_form", {"--q=1"}, {}, "Option 'q' does not take an argument"},
        ErrorRow{"quiet_twice", {"-q", "--quiet"}, {}, "Option 'quiet' given more than once"},
        ErrorRow{"z_twice",
                 {"-Zunstable-options", "--Z=unstable-options"},
                 kUnstable,
                 "Option 'Z' given more than once"},
        ErrorRow{"nocapture_twice",
                 {"--nocapture", "--nocapture"},
                 {},
                 "Option 'nocapture' given more than once"},
        ErrorRow{"help_twice", {"-h", "-h"}, {}, "Option 'help' given more than once"},
        ErrorRow{"color_value_control_byte",
                 {"--color", "\x10"},
                 {},
                 "argument for --color must be auto, always, or never (was \\u{10})"}),
    [](const testing::TestParamInfo<ErrorRow>& info) { return std::string(info.param.name); });

// The rows with two faults fix the order of the checks: `-Z` itself, then the experimental flags
// in an order of their own, the shuffle seed, the clash of the ignored modes, the thread count,
// the color and last the format. So `--color x --test-threads 0` complains about the threads
// although the color was typed first. Thread counts may carry a plus sign: "+0" is read as a
// number and then refused for being 0, while "-1" is refused as no number at all.
// 18446744073709551616 is 2^64 and overflows. A new check belongs at a definite place in this
// order, with a row to hold it.
INSTANTIATE_TEST_SUITE_P(
    Validation, OptionsErrors,
    testing::Values(
        ErrorRow{"z_without_variable",
                 {"-Z", "unstable-options"},
                 {},
                 messages::experimental_options_not_allowed()},
        ErrorRow{"z_with_non_utf8_variable",
                 {"-Zunstable-options"},
                 {{"VESK_TEST_UNSTABLE", "\xff"}},
                 messages::experimental_options_not_allowed()},
        ErrorRow{"z_other_value", {"-Z", "stable"}, kUnstable, "Unrecognized option to `Z`"},
        ErrorRow{"z_refused_before_experimental_flag",
                 {"--shuffle", "-Z", "x"},
                 {},
                 messages::experimental_options_not_allowed()},
        ErrorRow{"force_run_in_process",
                 {"--force-run-in-process"},
                 {},
                 "\"--force-run-in-process" + kRefusalTail},
        ErrorRow{"exclude_should_fail",
                 {"--exclude-should-fail"},
                 {},
                 "\"--exclude-should-fail" + kRefusalTail},
        ErrorRow{"fail_fast", {"--fail-fast"}, {}, "\"--fail-fast" + kRefusalTail},
        ErrorRow{"report_time", {"--report-time"}, {}, "\"--report-time" + kRefusalTail},
        ErrorRow{"ensure_time", {"--ensure-time"}, {}, "\"--ensure-time" + kRefusalTail},
        ErrorRow{"shuffle_even_with_variable",
                 {"--shuffle"},
                 {{"VESK_TEST_SHUFFLE", "1"}},
                 "\"--shuffle" + kRefusalTail},
        ErrorRow{"shuffle_seed", {"--shuffle-seed", "1"}, {}, "\"--shuffle-seed" + kRefusalTail},
        ErrorRow{"experimental_refused_in_fixed_order",
                 {"--shuffle-seed", "x", "--shuffle", "--fail-fast", "--force-run-in-process"},
                 {},
                 "\"--force-run-in-process" + kRefusalTail},
        ErrorRow{"variable_alone_enables_nothing",
                 {"--fail-fast"},
                 kUnstable,
                 "\"--fail-fast" + kRefusalTail},
        ErrorRow{"shuffle_seed_word",
                 {"-Zunstable-options", "--shuffle-seed", "x"},
                 kUnstable,
                 "argument for --shuffle-seed must be a number (error: invalid digit found in "
                 "string)"},
        ErrorRow{"shuffle_seed_before_ignored_modes",
                 {"--ignored", "--include-ignored", "-Zunstable-options", "--shuffle-seed="},
                 kUnstable,
                 "argument for --shuffle-seed must be a number (error: cannot parse integer "
                 "from empty string)"},
        ErrorRow{"ignored_modes_exclusive",
                 {"--ignored", "--include-ignored"},
                 {},
                 "the options --include-ignored and --ignored are mutually exclusive"},
        ErrorRow{"ignored_modes_before_threads",
                 {"--test-threads", "0", "--include-ignored", "--ignored"},
                 {},
                 "the options --include-ignored and --ignored are mutually exclusive"},
        ErrorRow{"threads_zero",
                 {"--test-threads", "0"},
                 {},
                 "argument for --test-threads must not be 0"},
        ErrorRow{"threads_zero_attached",
                 {"--test-threads=+0"},
                 {},
                 "argument for --test-threads must not be 0"},
        ErrorRow{"threads_word",
                 {"--test-threads", "x"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: invalid digit found "
                 "in string)"},
        ErrorRow{"threads_takes_next_option",
                 {"--test-threads", "--list"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: invalid digit found "
                 "in string)"},
        ErrorRow{"threads_negative",
                 {"--test-threads=-1"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: invalid digit found "
                 "in string)"},
        ErrorRow{"threads_empty",
                 {"--test-threads="},
                 {},
                 "argument for --test-threads must be a number > 0 (error: cannot parse integer "
                 "from empty string)"},
        ErrorRow{"threads_too_large",
                 {"--test-threads", "18446744073709551616"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: number too large to "
                 "fit in target type)"},
        ErrorRow{"threads_before_color",
                 {"--color", "x", "--test-threads", "0"},
                 {},
                 "argument for --test-threads must not be 0"},
        ErrorRow{"color_is_case_sensitive",
                 {"--color", "AUTO"},
                 {},
                 "argument for --color must be auto, always, or never (was AUTO)"},
        ErrorRow{"color_before_format",
                 {"--format", "xml", "--color="},
                 {},
                 "argument for --color must be auto, always, or never (was )"},
        ErrorRow{"format_json_without_z",
                 {"--format", "json"},
                 {},
                 messages::experimental_format_refused("json")},
        ErrorRow{"format_junit_without_z",
                 {"--format=junit"},
                 kUnstable,
                 messages::experimental_format_refused("junit")},
        ErrorRow{"format_unknown",
                 {"--format", "xml"},
                 {},
                 "argument for --format must be " + report_format_list() + " (was xml)"}),
    [](const testing::TestParamInfo<ErrorRow>& info) { return std::string(info.param.name); });

// The rows above take these two expected texts from the same functions that the parser may call,
// so they would not notice a change of wording. The literals here fix it.
TEST(OptionsErrorWording, RefusalsNameWhatIsRefused) {
  EXPECT_EQ(messages::experimental_format_refused("json"),
            "the format \"json\" is experimental: it is accepted only with `-Z unstable-options` "
            "on a build that allows experimental options");
  // The message names the variable to set, so it must change together with the variable's name.
  EXPECT_EQ(messages::experimental_options_not_allowed(),
            "`-Z` is accepted only on a build that allows experimental options (set "
            "VESK_TEST_UNSTABLE to allow them)");
}

// --- Help ------------------------------------------------------------------------------------

struct HelpRow {
  const char* name;
  // Without the program's name, which parse() puts in front.
  std::vector<std::string> args;
};

void PrintTo(const HelpRow& row, std::ostream* out) {
  *out << row.name;
}

// A suite of its own because its rows carry neither variables nor a message; the expected outcome
// is the same help text for all of them.
class HelpWins : public testing::TestWithParam<HelpRow> {};

// Help is decided after the words have matched the table and before their values are checked. A
// request for it therefore hides bad values and refused options, but not a syntax fault:
// "help_with_unknown_long" and "help_twice" above still end in an error.
TEST_P(HelpWins, OverEveryValidationStep) {
  // No variables are set, so rows with `-Z` or experimental options would be refused if validation
  // came first.
  const auto result = parse(GetParam().args, {});
  ASSERT_TRUE(std::holds_alternative<HelpRequested>(result)) << "outcome " << result.index();
  // The name matches the word that parse() inserts, which shows that the usage line takes it from
  // the command line.
  EXPECT_EQ(std::get<HelpRequested>(result).text, run_help_text("cli_parse"));
}

// The last row joins several requests that would each end in an error alone: an unpermitted
// `--shuffle`, an unknown color, an experimental format and two exclusive modes. Its `-h` comes
// last, so the position of the request among the words does not matter. In `-qh` the request is
// the second letter of a cluster.
INSTANTIATE_TEST_SUITE_P(
    Rows, HelpWins,
    testing::Values(HelpRow{"short", {"-h"}}, HelpRow{"long", {"--help"}},
                    HelpRow{"in_cluster", {"-qh"}},
                    HelpRow{"with_threads_zero", {"-h", "--test-threads", "0"}},
                    HelpRow{"with_z_not_allowed", {"-Z", "x", "--help"}},
                    HelpRow{"with_experimental_and_bad_values",
                            {"--shuffle", "--color", "x", "--format", "json", "--ignored",
                             "--include-ignored", "-h"}}),
    [](const testing::TestParamInfo<HelpRow>& info) { return std::string(info.param.name); });

TEST(HelpText, NamesTheProgramOrDotsWhenTheVectorIsEmpty) {
  // Calls the parser directly instead of through parse(), since this test has to choose the first
  // word itself. Default-constructed variables stand for an environment in which none is set.
  const auto named =
      parse_run_options(std::vector<std::string>{"./prog", "-h"}, SettingVariables());
  ASSERT_TRUE(std::holds_alternative<HelpRequested>(named));
  const std::string named_start = "Usage: ./prog [OPTIONS] [FILTERS...]\n\nOptions:\n";
  // Compares just the opening lines. The rest is fixed by the golden file of the help text, so a
  // new option does not have to be entered here too.
  EXPECT_EQ(std::get<HelpRequested>(named).text.substr(0, named_start.size()), named_start);
  // An empty vector has no room for `-h`, so help cannot be requested through it. The text for a
  // program without a name is therefore built directly, with the dots passed as the name.
  const std::string dots_start = "Usage: ... [OPTIONS] [FILTERS...]\n\nOptions:\n";
  EXPECT_EQ(run_help_text("...").substr(0, dots_start.size()), dots_start);
}

// Even the program's name is missing here, so the parser must not touch the first element without
// looking at the size. The outcome is an ordinary run, not an error.
TEST(NoArguments, EmptyVectorGivesTheDefaults) {
  const auto result = parse_run_options(std::vector<std::string>{}, SettingVariables());
  ASSERT_TRUE(std::holds_alternative<ConfiguredRun>(result));
  EXPECT_EQ(std::get<ConfiguredRun>(result).options, RunOptions{});
}

// --- Configurations --------------------------------------------------------------------------

struct ConfigRow {
  const char* name;
  std::vector<std::string> args;
  Variables variables;
  // States the difference from a default RunOptions and nothing else. A lambda with an empty body
  // thus claims that the words or variables of the row change no option.
  std::function<void(RunOptions&)> expect;  // applied to the defaults
};

void PrintTo(const ConfigRow& row, std::ostream* out) {
  *out << row.name;
}

// Serves three instantiations: plain options, experimental ones and variables alone or combined
// with options.
class Configurations : public testing::TestWithParam<ConfigRow> {};

// Builds the expected options by applying the row's changes to fresh defaults, then compares them
// with the parser's as one value. A side effect on an option that the row does not mention can
// therefore show up as a difference.
TEST_P(Configurations, AreBuiltFromOptionsAndVariables) {
  const ConfigRow& row = GetParam();
  const auto result = parse(row.args, row.variables);
  // Holds back std::get until the alternative is known, so that a row refused by mistake fails
  // with an index and not with an exception.
  ASSERT_TRUE(std::holds_alternative<ConfiguredRun>(result)) << "outcome " << result.index();
  // Must be a new object for each row, or the changes of one row would carry over into the next.
  RunOptions expected;
  row.expect(expected);
  EXPECT_EQ(std::get<ConfiguredRun>(result).options, expected);
}

// Leaves the limits at their defaults and sets what an excess means: false for `--report-time`,
// which reports, and true for `--ensure-time`, which makes exceeding a limit a failure.
TimeOptions time_options(bool excess_is_failure) {
  TimeOptions time;
  time.excess_is_failure = excess_is_failure;
  return time;
}

// Rows with an empty lambda show that naming a default changes nothing, such as `--color=auto`.
// The row "format_wins_over_quiet" relies on this too: `-q` alone gives terse, but an explicit
// pretty brings the default back. After `--`, the word `--list` is a filter and the list option
// stays off. `--nocapture` and `--no-capture` are two options with one effect, so giving both is
// no repetition, while `--nocapture` twice is an error above.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Configurations,
    testing::Values(
        ConfigRow{"no_arguments", {}, {}, [](RunOptions&) {}},
        ConfigRow{"double_dash_then_list",
                  {"--", "--list"},
                  {},
                  [](RunOptions& o) { o.filters = {"--list"}; }},
        ConfigRow{"filters_around_options",
                  {"live", "--exact", "poll", "-", "--list", "x"},
                  {},
                  [](RunOptions& o) {
                    // The filters keep the order in which they were typed, with the options
                    // between them taken out. A lone "-" is an ordinary filter.
                    o.filters = {"live", "poll", "-", "x"};
                    o.exact = true;
                    o.list = true;
                  }},
        ConfigRow{"threads_with_plus",
                  {"--test-threads", "+4"},
                  {},
                  [](RunOptions& o) { o.test_threads = 4; }},
        ConfigRow{"threads_attached",
                  {"--test-threads=1"},
                  {},
                  [](RunOptions& o) { o.test_threads = 1; }},
        ConfigRow{"skip_repeated",
                  {"--skip", "live", "--skip=poll"},
                  {},
                  [](RunOptions& o) {
                    // Values collect in the order given, whether attached with "=" or taken from
                    // the next word.
                    o.skip = {"live", "poll"};
                  }},
        ConfigRow{"quiet_is_terse",
                  {"-q"},
                  {},
                  [](RunOptions& o) { o.format = report_format_named("terse"); }},
        ConfigRow{"quiet_long_form",
                  {"--q"},
                  {},
                  [](RunOptions& o) { o.format = report_format_named("terse"); }},
        ConfigRow{"format_wins_over_quiet", {"-q", "--format", "pretty"}, {}, [](RunOptions&) {}},
        ConfigRow{"format_terse",
                  {"--format=terse"},
                  {},
                  [](RunOptions& o) { o.format = report_format_named("terse"); }},
        ConfigRow{"color_always",
                  {"--color", "always"},
                  {},
                  [](RunOptions& o) { o.color = ColorChoice::Always; }},
        ConfigRow{"color_never",
                  {"--color=never"},
                  {},
                  [](RunOptions& o) { o.color = ColorChoice::Never; }},
        ConfigRow{"color_auto", {"--color=auto"}, {}, [](RunOptions&) {}},
        ConfigRow{"bench_alone_runs_nothing",
                  {"--bench"},
                  {},
                  [](RunOptions& o) {
                    o.bench = true;
                    // Asking for benchmarks alone switches the cases off. In the next row `--test`
                    // is given too, and run_cases keeps its default.
                    o.run_cases = false;
                  }},
        ConfigRow{
            "bench_with_test", {"--test", "--bench"}, {}, [](RunOptions& o) { o.bench = true; }},
        ConfigRow{"ignored_only",
                  {"--ignored"},
                  {},
                  [](RunOptions& o) { o.ignored_mode = IgnoredMode::Only; }},
        ConfigRow{"include_ignored",
                  {"--include-ignored"},
                  {},
                  [](RunOptions& o) { o.ignored_mode = IgnoredMode::Include; }},
        ConfigRow{
            "show_output", {"--show-output"}, {}, [](RunOptions& o) { o.show_output = true; }},
        ConfigRow{
            "logfile", {"--logfile", "out.log"}, {}, [](RunOptions& o) { o.logfile = "out.log"; }},
        ConfigRow{"no_capture", {"--no-capture"}, {}, [](RunOptions& o) { o.no_capture = true; }},
        ConfigRow{"nocapture", {"--nocapture"}, {}, [](RunOptions& o) { o.no_capture = true; }},
        ConfigRow{"nocapture_beside_no_capture",
                  {"--nocapture", "--no-capture"},
                  {},
                  [](RunOptions& o) { o.no_capture = true; }},
        ConfigRow{"isolate", {"--isolate"}, {}, [](RunOptions& o) { o.isolate = true; }}),
    [](const testing::TestParamInfo<ConfigRow>& info) { return std::string(info.param.name); });

// These rows carry both halves of the permission, the variable and `-Z unstable-options`. The
// place of `-Z` does not matter: in "ensure_time_with_variables" it follows the option that needs
// it. Running in process, when forced, wins over isolation whether that was asked for by option or
// by variable, so the expected options show no isolate.
INSTANTIATE_TEST_SUITE_P(
    Experimental, Configurations,
    testing::Values(
        ConfigRow{
            "z_with_empty_variable", {"-Z", "unstable-options"}, kUnstable, [](RunOptions&) {}},
        ConfigRow{"z_attached", {"-Zunstable-options"}, kUnstable, [](RunOptions&) {}},
        ConfigRow{"z_long_form", {"--Z=unstable-options"}, kUnstable, [](RunOptions&) {}},
        ConfigRow{"every_experimental_option",
                  {"-Zunstable-options", "--force-run-in-process", "--exclude-should-fail",
                   "--fail-fast", "--shuffle", "--shuffle-seed", "+7", "--format", "json"},
                  kUnstable,
                  [](RunOptions& o) {
                    o.force_run_in_process = true;
                    // The option is spelled `--exclude-should-fail`, but the field has a different
                    // name.
                    o.exclude_expect_stop = true;
                    o.fail_fast = true;
                    o.shuffle = true;
                    // From "+7": as with thread counts, a leading plus is accepted.
                    o.shuffle_seed = 7;
                    // An experimental format, admitted here because the same command line carries
                    // `-Z unstable-options`.
                    o.format = report_format_named("json");
                  }},
        ConfigRow{"forced_in_process_over_isolate",
                  {"-Zunstable-options", "--isolate", "--force-run-in-process"},
                  unstable_with({{"VESK_TEST_ISOLATE", "1"}}),
                  [](RunOptions& o) { o.force_run_in_process = true; }},
        ConfigRow{"format_junit",
                  {"-Zunstable-options", "--format", "junit"},
                  kUnstable,
                  [](RunOptions& o) { o.format = report_format_named("junit"); }},
        ConfigRow{"report_time_defaults",
                  {"-Zunstable-options", "--report-time"},
                  kUnstable,
                  [](RunOptions& o) { o.time_options = time_options(false); }},
        ConfigRow{"ensure_time_with_variables",
                  {"--ensure-time", "-Zunstable-options"},
                  unstable_with({{"VESK_TEST_TIME_UNIT", "10,20"},
                                 {"VESK_TEST_TIME_INTEGRATION", "+300,300"},
                                 {"VESK_TEST_TIME_DOC", "0,18446744073"}}),
                  [](RunOptions& o) {
                    // Starts from the defaults of `--ensure-time`; the three lines below then
                    // replace all the limits that the variables set.
                    TimeOptions time = time_options(true);
                    // From "10,20": the first number is the warning time and the second the
                    // critical time, both in milliseconds.
                    time.unit = {10ms, 20ms};
                    // From "+300,300": a plus sign is allowed, and so are equal times, since only
                    // a warning time above the critical one is refused.
                    time.integration = {300ms, 300ms};
                    // A warning time of 0 is valid here, unlike a thread count of 0.
                    time.doc = {0ms, 18446744073ms};
                    o.time_options = time;
                  }},
        ConfigRow{"time_limits_up_to_the_largest_count",
                  {"-Zunstable-options", "--ensure-time"},
                  unstable_with({{"VESK_TEST_TIME_UNIT", "9223372036854776,9223372036854776"},
                                 {"VESK_TEST_TIME_INTEGRATION",
                                  "18446744073709551615,18446744073709551615"}}),
                  [](RunOptions& o) {
                    TimeOptions time = time_options(true);
                    // Must be kept exactly. Multiplied by 1000 this count gives
                    // 9223372036854776000, just above 9223372036854775807, the largest signed
                    // 64-bit value, so converting it to microseconds in such a type would
                    // overflow.
                    time.unit = {LimitDuration(9223372036854776), LimitDuration(9223372036854776)};
                    // UINT64_MAX is 18446744073709551615, the largest count a variable may hold.
                    // One more is refused, as "time_beyond_the_largest_count" shows below.
                    time.integration = {LimitDuration(UINT64_MAX), LimitDuration(UINT64_MAX)};
                    // The doc limits are not touched, because their variable is unset in this row
                    // and the defaults apply.
                    o.time_options = time;
                  }},
        ConfigRow{"non_utf8_time_variable_counts_as_absent",
                  {"-Zunstable-options", "--report-time"},
                  unstable_with({{"VESK_TEST_TIME_INTEGRATION", "\xff"}}),
                  [](RunOptions& o) { o.time_options = time_options(false); }}),
    [](const testing::TestParamInfo<ConfigRow>& info) { return std::string(info.param.name); });

// For the switches, "0" means off and the other values tried here mean on, even "false" and the
// empty string for VESK_TEST_NOCAPTURE. Other rows show when a variable is not read at all, so
// that a bad value does no harm: the shuffle variables without experimental options, the seed when
// `--shuffle-seed` is given, and the time limits without a time option. The worker count and the
// stack size are no part of these options, so even "0" and "x" pass here without complaint.
INSTANTIATE_TEST_SUITE_P(
    Variables, Configurations,
    testing::Values(ConfigRow{"isolate_variable",
                              {},
                              {{"VESK_TEST_ISOLATE", "yes"}},
                              [](RunOptions& o) { o.isolate = true; }},
                    ConfigRow{"isolate_variable_zero_keeps_cases_in_process",
                              {},
                              {{"VESK_TEST_ISOLATE", "0"}},
                              [](RunOptions&) {}},
                    ConfigRow{"no_capture_zero_keeps_capture",
                              {},
                              {{"VESK_TEST_NOCAPTURE", "0"}},
                              [](RunOptions&) {}},
                    ConfigRow{"no_capture_false_turns_capture_off",
                              {},
                              {{"VESK_TEST_NOCAPTURE", "false"}},
                              [](RunOptions& o) { o.no_capture = true; }},
                    ConfigRow{"no_capture_empty_turns_capture_off",
                              {},
                              {{"VESK_TEST_NOCAPTURE", ""}},
                              [](RunOptions& o) { o.no_capture = true; }},
                    ConfigRow{"shuffle_variables_need_experimental_options",
                              {},
                              {{"VESK_TEST_SHUFFLE", "1"}, {"VESK_TEST_SHUFFLE_SEED", "5"}},
                              [](RunOptions&) {}},
                    ConfigRow{"bad_seed_variable_ignored_without_experimental_options",
                              {},
                              {{"VESK_TEST_SHUFFLE_SEED", "abc"}},
                              [](RunOptions&) {}},
                    ConfigRow{"shuffle_variables_with_experimental_options",
                              {"-Zunstable-options"},
                              unstable_with({{"VESK_TEST_SHUFFLE", "yes"},
                                             {"VESK_TEST_SHUFFLE_SEED", "+5"}}),
                              [](RunOptions& o) {
                                // Both shuffle variables take effect here because the row also
                                // passes `-Zunstable-options`; the rows above set them without it
                                // and get the defaults.
                                o.shuffle = true;
                                o.shuffle_seed = 5;
                              }},
                    ConfigRow{"shuffle_variable_zero",
                              {"-Zunstable-options"},
                              unstable_with({{"VESK_TEST_SHUFFLE", "0"}}),
                              [](RunOptions&) {}},
                    ConfigRow{"seed_option_wins_over_bad_variable",
                              {"-Zunstable-options", "--shuffle-seed", "3"},
                              unstable_with({{"VESK_TEST_SHUFFLE_SEED", "abc"}}),
                              [](RunOptions& o) { o.shuffle_seed = 3; }},
                    ConfigRow{"time_variables_unread_without_time_options",
                              {"-Zunstable-options"},
                              unstable_with({{"VESK_TEST_TIME_UNIT", "bad"}}),
                              [](RunOptions&) {}},
                    ConfigRow{"worker_and_stack_variables_unread",
                              {},
                              {{"VESK_TEST_THREADS", "0"}, {"VESK_TEST_MIN_STACK", "x"}},
                              [](RunOptions&) {}}),
    [](const testing::TestParamInfo<ConfigRow>& info) { return std::string(info.param.name); });

// The flag is held beside the options in ConfiguredRun and not among them, so the comparisons of
// RunOptions above cannot cover it. The parser signals the warning and leaves printing to its
// caller.
TEST(LogfileWarning, IsSignalledOnlyWithLogfile) {
  const auto with = parse({"--logfile=run.log"}, {});
  ASSERT_TRUE(std::holds_alternative<ConfiguredRun>(with));
  EXPECT_TRUE(std::get<ConfiguredRun>(with).warn_logfile_deprecated);
  // A run with another option, so that the flag is shown to depend on `--logfile` and not on the
  // presence of options.
  const auto without = parse({"--list"}, {});
  ASSERT_TRUE(std::holds_alternative<ConfiguredRun>(without));
  EXPECT_FALSE(std::get<ConfiguredRun>(without).warn_logfile_deprecated);
  EXPECT_EQ(messages::logfile_deprecated_warning(), "warning: `--logfile` is deprecated");
}

// --- Internal failures -----------------------------------------------------------------------

struct FailureRow {
  const char* name;
  std::vector<std::string> args;
  // Holds the faulty value. The words of the row decide whether that value is read.
  Variables variables;
  // Names the variable and repeats the refused part of its value, except for limits in the wrong
  // order, where the message names neither.
  std::string message;
};

void PrintTo(const FailureRow& row, std::ostream* out) {
  *out << row.name;
}

// Kept apart from OptionsErrors because a bad variable ends in a different alternative of the
// result than a bad command line.
class InternalFailures : public testing::TestWithParam<FailureRow> {};

TEST_P(InternalFailures, CarryTheVariablesMessage) {
  const FailureRow& row = GetParam();
  const auto result = parse(row.args, row.variables);
  // An OptionsError with the same text would fail here: the kind of outcome is part of what is
  // checked.
  ASSERT_TRUE(std::holds_alternative<InternalFailure>(result)) << "outcome " << result.index();
  EXPECT_EQ(std::get<InternalFailure>(result).message, row.message);
}

// The words that cause the time variables to be read. `--report-time` is enough: malformed limits
// are a failure even when exceeding them would not be.
const std::vector<std::string> kReportTime{"-Zunstable-options", "--report-time"};

// The text is split at its first comma, so "1,2,3" gives "1" and "2,3", and the second part is no
// number. Parts are not trimmed: "1, 2" fails on " 2", and ",5" fails on an empty first part,
// which leaves the message ending in "got ". Of two bad time variables the unit one is reported,
// although the row lists the doc one first. The limits are read before the seed variable and
// before the clash of ignored modes is noticed, so those rows report the time variable.
INSTANTIATE_TEST_SUITE_P(
    Rows, InternalFailures,
    testing::Values(
        FailureRow{"time_without_comma", kReportTime,
                   unstable_with({{"VESK_TEST_TIME_UNIT", "500"}}),
                   "Duration variable VESK_TEST_TIME_UNIT expected to have 2 numbers separated by "
                   "comma, but got 500"},
        FailureRow{"time_critical_not_a_number", kReportTime,
                   unstable_with({{"VESK_TEST_TIME_INTEGRATION", "500,x"}}),
                   "Duration value in variable VESK_TEST_TIME_INTEGRATION is expected to be a "
                   "number, but got x"},
        FailureRow{"time_warn_empty", kReportTime, unstable_with({{"VESK_TEST_TIME_DOC", ",5"}}),
                   "Duration value in variable VESK_TEST_TIME_DOC is expected to be a number, but "
                   "got "},
        FailureRow{"time_split_at_first_comma", kReportTime,
                   unstable_with({{"VESK_TEST_TIME_DOC", "1,2,3"}}),
                   "Duration value in variable VESK_TEST_TIME_DOC is expected to be a number, but "
                   "got 2,3"},
        FailureRow{"time_space_is_no_digit", kReportTime,
                   unstable_with({{"VESK_TEST_TIME_DOC", "1, 2"}}),
                   "Duration value in variable VESK_TEST_TIME_DOC is expected to be a number, but "
                   "got  2"},
        FailureRow{"time_beyond_the_largest_count", kReportTime,
                   unstable_with({{"VESK_TEST_TIME_DOC", "1,18446744073709551616"}}),
                   "Duration value in variable VESK_TEST_TIME_DOC is expected to be a number, but "
                   "got 18446744073709551616"},
        FailureRow{"time_warn_above_critical",
                   {"-Zunstable-options", "--ensure-time"},
                   unstable_with({{"VESK_TEST_TIME_DOC", "2000,1000"}}),
                   "Test execution warn time should be less or equal to the critical time"},
        FailureRow{"time_unit_read_first", kReportTime,
                   unstable_with({{"VESK_TEST_TIME_DOC", "1"}, {"VESK_TEST_TIME_UNIT", "2"}}),
                   "Duration variable VESK_TEST_TIME_UNIT expected to have 2 numbers separated by "
                   "comma, but got 2"},
        FailureRow{"time_before_ignored_modes",
                   {"--ignored", "--include-ignored", "-Zunstable-options", "--report-time"},
                   unstable_with({{"VESK_TEST_TIME_UNIT", "x"}}),
                   "Duration variable VESK_TEST_TIME_UNIT expected to have 2 numbers separated by "
                   "comma, but got x"},
        FailureRow{"seed_variable_word",
                   {"-Zunstable-options"},
                   unstable_with({{"VESK_TEST_SHUFFLE_SEED", "abc"}}),
                   "the variable VESK_TEST_SHUFFLE_SEED holds `abc`, but it should be a number"},
        FailureRow{"seed_variable_empty",
                   {"-Zunstable-options", "--shuffle"},
                   unstable_with({{"VESK_TEST_SHUFFLE_SEED", ""}}),
                   "the variable VESK_TEST_SHUFFLE_SEED holds ``, but it should be a number"},
        FailureRow{"time_before_seed_variable", kReportTime,
                   unstable_with({{"VESK_TEST_SHUFFLE_SEED", "abc"}, {"VESK_TEST_TIME_UNIT", "x"}}),
                   "Duration variable VESK_TEST_TIME_UNIT expected to have 2 numbers separated by "
                   "comma, but got x"}),
    [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::runner
