#include "runner/options/run_option_table.hpp"

#include <array>

namespace vesk::runner {

namespace {

constexpr std::string_view kColorHelp =
    "Configure coloring of output:\n"
    "auto   = colorize if stdout is a tty and tests are run on serially (default);\n"
    "always = always colorize output;\n"
    "never  = never colorize output;\n";

constexpr std::string_view kFormatHelp =
    "Configure formatting of output:\n"
    "pretty = Print verbose output;\n"
    "terse  = Display one character per test;\n"
    "json   = Output a json document;\n"
    "junit  = Output a JUnit document";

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

// Fields: long name, short name, placeholder, help, repeatable, listed.
constexpr std::array kRunOptions{
    OptionSpec{"include-ignored", "", "", "Run ignored and not ignored tests"},
    OptionSpec{"ignored", "", "", "Run only ignored tests"},
    OptionSpec{"force-run-in-process", "", "",
               "Keep every case inside the runner's process, even on a build where a failure "
               "ends the whole process"},
    OptionSpec{"exclude-should-fail", "", "",
               "Leave out the cases that are marked as expected to stop"},
    OptionSpec{"test", "", "", "Run tests and not benchmarks"},
    OptionSpec{"bench", "", "", "Run benchmarks instead of tests"},
    OptionSpec{"list", "", "", "List all tests and benchmarks"},
    OptionSpec{"fail-fast", "", "", "Don't start new tests after the first failure"},
    OptionSpec{"help", "h", "", "Display this message"},
    OptionSpec{"logfile", "", "PATH", "Write logs to the specified file (deprecated)"},
    OptionSpec{"no-capture", "", "",
               "don't capture stdout/stderr of each task, allow printing directly"},
    // The older spelling keeps working but is not advertised.
    OptionSpec{"nocapture", "", "", "Deprecated, use `--no-capture`", false, false},
    OptionSpec{"test-threads", "", "n_threads",
               "Number of threads used for running tests in parallel"},
    OptionSpec{"skip", "", "FILTER",
               "Skip tests whose names contain FILTER (this flag can be used multiple times)",
               true},
    OptionSpec{"quiet", "q", "",
               "Display one character per test instead of one line. Alias to --format=terse"},
    OptionSpec{"exact", "", "", "Exactly match filters rather than by substring"},
    OptionSpec{"color", "", "auto|always|never", kColorHelp},
    OptionSpec{"format", "", "pretty|terse|json|junit", kFormatHelp},
    OptionSpec{"show-output", "", "", "Show captured stdout of successful tests"},
    OptionSpec{"", "Z", "unstable-options",
               "Turn on the options that are still experimental:\n"
               "unstable-options = Allow use of experimental features"},
    OptionSpec{"report-time", "", "", kReportTimeHelp},
    OptionSpec{"ensure-time", "", "", kEnsureTimeHelp},
    OptionSpec{"shuffle", "", "", "Run tests in random order"},
    OptionSpec{"shuffle-seed", "", "SEED",
               "Run tests in random order; seed the random number generator with SEED"},
};

}  // namespace

std::span<const OptionSpec> run_option_table() {
  return kRunOptions;
}

}  // namespace vesk::runner
