/*
 * Holds the option table as compile-time data and hands it out in two shapes: whole rows, with id
 * and experimental mark, and the bare specs copied out of them. Row order carries meaning, because
 * an id doubles as an index into both arrays; static assertions stop the build when a row is
 * missing or misplaced. The help and placeholder of the format option are generated from
 * kReportFormats, so a format added there shows up here without an edit. The other texts are
 * written out by hand.
 */
#include "runner/options/run_option_table.hpp"

#include <algorithm>
#include <array>

#include "runner/options/built_text.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::runner {

namespace {

constexpr std::string_view kColorHelp =
    "Configure coloring of output:\n"
    "auto   = colorize if stdout is a tty and tests are run on serially (default);\n"
    "always = always colorize output;\n"
    "never  = never colorize output;\n";

// "Configure formatting of output:" and a line per format, its name padded to the longest
// ("terse  = Display one character per test"), the lines separated by ";".
struct FormatHelp {
  template <class Put>
  static constexpr void write(Put& put) {
    // The first pass only measures, because the padding of the first name already depends on the
    // longest one.
    std::size_t width = 0;
    for (const ReportFormatRow& format : kReportFormats)
      width = std::max(width, format.name.size());
    put("Configure formatting of output:\n");
    for (const ReportFormatRow& format : kReportFormats) {
      // The first row is recognised by its address, so `format` must stay a reference: a copy
      // would never compare equal, and the list would open with a stray separator. Putting the
      // separator before a row rather than after it leaves none behind the last.
      if (&format != &kReportFormats.front()) put(";\n");
      put(format.name);
      // With "pretty" as the longest name the width is 6: "json" gets two spaces, "pretty" none,
      // and the " = " columns line up.
      for (std::size_t pad = format.name.size(); pad < width; ++pad) put(" ");
      put(" = ");
      put(format.help);
    }
  }
};
// Built as a constant at namespace scope because kRunOptions, itself constexpr, refers to its
// text.
constexpr auto kFormatHelp = built_text<FormatHelp>();

// "pretty|terse|json|junit".
struct FormatPlaceholder {
  template <class Put>
  static constexpr void write(Put& put) {
    put_report_format_names("|", "|", put);
  }
};
constexpr auto kFormatPlaceholder = built_text<FormatPlaceholder>();

constexpr std::string_view kReportTimeHelp =
    "Show execution time of each test.\n"
    "\n"
    "Threshold values for colorized output can be configured via\n"
    "VESK_TEST_TIME_UNIT, VESK_TEST_TIME_INTEGRATION and VESK_TEST_TIME_DOC, one each for unit, "
    "integration and doc cases.\n"
    "\n"
    "Expected format of environment variable is `VARIABLE=WARN_TIME,CRITICAL_TIME`.\n"
    "Durations must be specified in milliseconds, e.g. `500,2000` means that the warn time\n"
    "is 0.5 seconds, and the critical time is 2 seconds.\n"
    "\n"
    "Not available for --format=terse";

// The paragraph on the variables repeats the one in kReportTimeHelp, since both options name the
// same three; a change to the names or the format has to be made in both texts.
constexpr std::string_view kEnsureTimeHelp =
    "Treat excess of the test execution time limit as error.\n"
    "\n"
    "Threshold values for this option can be configured via\n"
    "VESK_TEST_TIME_UNIT, VESK_TEST_TIME_INTEGRATION and VESK_TEST_TIME_DOC, one each for unit, "
    "integration and doc cases.\n"
    "\n"
    "Expected format of environment variable is `VARIABLE=WARN_TIME,CRITICAL_TIME`.\n"
    "\n"
    "`CRITICAL_TIME` here means the limit that should not be exceeded by test.";

// The array's size is deduced from the rows written here, so a forgotten row makes it shorter and
// is noticed by rows_follow_ids(). A new option needs an enumerator in RunOption and a row at the
// same position here; that position is also its place in the help. Fields that a row leaves out
// keep their defaults, so a row without `.experimental` is not experimental.
constexpr std::array kRunOptions{
    RunOptionRow{
        .id = RunOption::IncludeIgnored,
        .spec = {.long_name = "include-ignored", .help = "Run ignored and not ignored tests"}},
    RunOptionRow{.id = RunOption::Ignored,
                 .spec = {.long_name = "ignored", .help = "Run only ignored tests"}},
    RunOptionRow{.id = RunOption::ForceRunInProcess,
                 .experimental = true,
                 .spec = {.long_name = "force-run-in-process",
                          .help = "Keep every case inside the runner's process, even on a build "
                                  "where a failure ends the whole process"}},
    RunOptionRow{.id = RunOption::ExcludeShouldFail,
                 .experimental = true,
                 .spec = {.long_name = "exclude-should-fail",
                          .help = "Leave out the cases that are marked as expected to stop"}},
    RunOptionRow{.id = RunOption::Test,
                 .spec = {.long_name = "test", .help = "Run tests and not benchmarks"}},
    RunOptionRow{.id = RunOption::Bench,
                 .spec = {.long_name = "bench", .help = "Run benchmarks instead of tests"}},
    RunOptionRow{.id = RunOption::List,
                 .spec = {.long_name = "list", .help = "List all tests and benchmarks"}},
    RunOptionRow{.id = RunOption::FailFast,
                 .experimental = true,
                 .spec = {.long_name = "fail-fast",
                          .help = "Don't start new tests after the first failure"}},
    RunOptionRow{.id = RunOption::Help,
                 .spec = {.long_name = "help", .short_name = "h", .help = "Display this message"}},
    RunOptionRow{.id = RunOption::Logfile,
                 .spec = {.long_name = "logfile",
                          .placeholder = "PATH",
                          .help = "Write logs to the specified file (deprecated)"}},
    RunOptionRow{.id = RunOption::NoCapture,
                 .spec = {.long_name = "no-capture",
                          .help = "don't capture stdout/stderr of each task, allow printing "
                                  "directly"}},
    // The older spelling keeps working but is not advertised.
    RunOptionRow{.id = RunOption::NoCaptureOldSpelling,
                 .spec = {.long_name = "nocapture",
                          .help = "Deprecated, use `--no-capture`",
                          .listed = false}},
    RunOptionRow{.id = RunOption::Isolate,
                 .spec = {.long_name = "isolate",
                          .help = "Run each test in a process of its own, so that a test that "
                                  "crashes or exits fails alone"}},
    RunOptionRow{.id = RunOption::TestThreads,
                 .spec = {.long_name = "test-threads",
                          .placeholder = "n_threads",
                          .help = "Number of threads used for running tests in parallel"}},
    RunOptionRow{.id = RunOption::Skip,
                 .spec = {.long_name = "skip",
                          .placeholder = "FILTER",
                          .help = "Skip tests whose names contain FILTER (this flag can be used "
                                  "multiple times)",
                          .repeatable = true}},
    RunOptionRow{.id = RunOption::Quiet,
                 .spec = {.long_name = "quiet",
                          .short_name = "q",
                          .help = "Display one character per test instead of one line. Alias to "
                                  "--format=terse"}},
    RunOptionRow{
        .id = RunOption::Exact,
        .spec = {.long_name = "exact", .help = "Exactly match filters rather than by substring"}},
    RunOptionRow{
        .id = RunOption::Color,
        .spec = {.long_name = "color", .placeholder = "auto|always|never", .help = kColorHelp}},
    RunOptionRow{.id = RunOption::Format,
                 .spec = {.long_name = "format",
                          .placeholder = text_of(kFormatPlaceholder),
                          .help = text_of(kFormatHelp)}},
    RunOptionRow{
        .id = RunOption::ShowOutput,
        .spec = {.long_name = "show-output", .help = "Show captured stdout of successful tests"}},
    RunOptionRow{.id = RunOption::Unstable,
                 .spec = {.short_name = "Z",
                          .placeholder = "unstable-options",
                          .help = "Turn on the options that are still experimental:\n"
                                  "unstable-options = Allow use of experimental features"}},
    RunOptionRow{.id = RunOption::ReportTime,
                 .experimental = true,
                 .spec = {.long_name = "report-time", .help = kReportTimeHelp}},
    RunOptionRow{.id = RunOption::EnsureTime,
                 .experimental = true,
                 .spec = {.long_name = "ensure-time", .help = kEnsureTimeHelp}},
    RunOptionRow{.id = RunOption::Shuffle,
                 .experimental = true,
                 .spec = {.long_name = "shuffle", .help = "Run tests in random order"}},
    RunOptionRow{.id = RunOption::ShuffleSeed,
                 .experimental = true,
                 .spec = {.long_name = "shuffle-seed",
                          .placeholder = "SEED",
                          .help = "Run tests in random order; seed the random number generator "
                                  "with SEED"}},
};

// Row i is the option whose id is i, and the table has one row per id.
constexpr bool rows_follow_ids() {
  // The loop alone would accept a table that lacks its last rows: without ShuffleSeed, rows 0 to
  // 23 would still match their ids. The count, 25, rules that out.
  if (kRunOptions.size() != kRunOptionCount) return false;
  for (std::size_t row = 0; row < kRunOptions.size(); ++row) {
    // If the last two rows were swapped, row 23 would hold ShuffleSeed, whose id is 24, and the
    // check would fail there.
    if (row_of(kRunOptions[row].id) != row) return false;
  }
  return true;
}
// Without this guarantee, a result looked up by id could belong to a neighbouring option, with
// nothing at run time to show it.
static_assert(rows_follow_ids(), "a row of the runner's option table is out of its id's place");

// An experimental option is refused by its long name.
constexpr bool experimental_rows_have_long_names() {
  for (const RunOptionRow& row : kRunOptions) {
    // The `-Z` row has no long name and passes only because it is not marked experimental.
    if (row.experimental && row.spec.long_name.empty()) return false;
  }
  return true;
}
static_assert(experimental_rows_have_long_names());

// A span of specs needs them side by side, while in kRunOptions an id and a mark lie between them;
// hence this second array. It is filled from the rows at compile time, so there is no second list
// to maintain.
constexpr std::array<OptionSpec, kRunOptionCount> kRunOptionSpecs = [] {
  std::array<OptionSpec, kRunOptionCount> specs{};
  // Index i is kept, so a RunOption id finds the same option in both arrays. Running to
  // specs.size() stays within kRunOptions because the assertion above has made the two sizes
  // equal.
  for (std::size_t row = 0; row < specs.size(); ++row) specs[row] = kRunOptions[row].spec;
  return specs;
}();

}  // namespace

// The span refers to a constant with static storage: callers may keep it for the whole run, and
// row_of(id) indexes it.
std::span<const RunOptionRow> run_option_rows() {
  return kRunOptions;
}

// As lasting as run_option_rows(), and item i here is the spec of row i there.
std::span<const OptionSpec> run_option_table() {
  return kRunOptionSpecs;
}

}  // namespace vesk::runner
