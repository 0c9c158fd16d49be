// Whole runs of the built executable, each compared with its reviewed golden file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "golden_file.hpp"
#include "scenario.hpp"

namespace vesk::e2e {

// Test names already carry the scenario's name; this keeps gtest from dumping the row's bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

namespace {

// Experimental options need this variable present; the empty value is enough.
const std::string kUnstable = "VESK_TEST_UNSTABLE=";

// The directories searched for a terminal description when TERMINFO and TERMINFO_DIRS are unset
// and HOME is absent, as in every scenario.
bool terminal_description_exists(std::string_view term) {
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    const std::filesystem::path base(directory);
    const std::string name(term);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term.front()));
    if (std::filesystem::exists(base / name.substr(0, 1) / name) ||
        std::filesystem::exists(base / hex / name)) {
      return true;
    }
  }
  return false;
}

std::string term_of(const Scenario& scenario) {
  for (const std::string& item : scenario.environment) {
    if (item.starts_with("TERM=")) return item.substr(5);
  }
  return {};
}

class GoldenScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(GoldenScenario, MatchesGoldenFile) {
  const Scenario& scenario = GetParam();
  const std::string term = term_of(scenario);
  if (!term.empty() && !terminal_description_exists(term)) {
    GTEST_SKIP() << "no terminal description for " << term;
  }
  const ScenarioRun run = run_scenario(scenario);
  const std::string actual = describe_run(scenario, run);
  EXPECT_EQ(actual, golden_file(scenario.name + ".txt", actual));
}

const std::vector<Scenario> kScenarios = {
    // Runs. Where the order of outcomes would depend on timing, one worker or one case keeps it
    // fixed; the terse dots do not depend on the order, so those rows keep the default workers.
    {.name = "run_default_one_worker", .arguments = {}, .environment = {"VESK_TEST_THREADS=1"}},
    {.name = "run_one_case_two_workers",
     .arguments = {"--exact", "parse_ring", "--test-threads", "2"}},
    // The summary's leading line break ends the row of dots: no empty line between them.
    {.name = "run_quiet", .arguments = {"-q"}},
    {.name = "run_format_terse", .arguments = {"--format", "terse"}},
    {.name = "run_quiet_then_format_pretty",
     .arguments = {"-q", "--format", "pretty", "--test-threads", "1", "parse_poll"}},
    {.name = "run_json",
     .arguments = {"--format", "json", "-Z", "unstable-options", "--test-threads", "1"},
     .environment = {kUnstable}},
    {.name = "run_junit",
     .arguments = {"--format", "junit", "-Z", "unstable-options", "--test-threads", "1"},
     .environment = {kUnstable}},
    {.name = "run_double_dash_makes_list_a_filter", .arguments = {"--", "--list"}},
    {.name = "run_ignored_selects_nothing", .arguments = {"--ignored"}},
    {.name = "run_bench_ignores_every_case", .arguments = {"--bench"}},
    {.name = "run_show_output_one_case", .arguments = {"--show-output", "--exact", "parse_ring"}},
    {.name = "run_shuffle_seed_42",
     .arguments = {"--shuffle-seed", "42", "-Z", "unstable-options", "--test-threads", "1"},
     .environment = {kUnstable}},
    {.name = "run_threads_option_wins_over_bad_variable",
     .arguments = {"--test-threads", "1", "--exact", "parse_ring"},
     .environment = {"VESK_TEST_THREADS=0"}},

    // Listings.
    {.name = "list", .arguments = {"--list"}},
    {.name = "list_quiet", .arguments = {"--list", "-q"}},
    {.name = "list_no_match", .arguments = {"--list", "no_such_case"}},
    {.name = "list_exact", .arguments = {"--exact", "parse_list", "--list"}},
    {.name = "list_skip_live", .arguments = {"--skip", "live", "--list"}},
    {.name = "list_json",
     .arguments = {"--list", "--format", "json", "-Z", "unstable-options"},
     .environment = {kUnstable}},
    {.name = "list_junit_served_by_pretty",
     .arguments = {"--list", "--format", "junit", "-Z", "unstable-options"},
     .environment = {kUnstable}},

    // Help and command-line errors.
    {.name = "help", .arguments = {"--help"}},
    {.name = "help_wins_over_bad_thread_count", .arguments = {"-h", "--test-threads", "0"}},
    {.name = "error_unknown_option", .arguments = {"--bogus"}},
    {.name = "error_unknown_option_beside_help", .arguments = {"-h", "--bogus"}},
    {.name = "error_test_threads_zero", .arguments = {"--test-threads", "0"}},
    {.name = "error_test_threads_word", .arguments = {"--test-threads", "x"}},
    {.name = "error_test_threads_without_value", .arguments = {"--test-threads"}},
    {.name = "error_quiet_twice", .arguments = {"-q", "-q"}},
    {.name = "error_json_without_unstable", .arguments = {"--format", "json"}},
    {.name = "error_format_xml", .arguments = {"--format", "xml"}},
    {.name = "error_color_upper_case", .arguments = {"--color", "AUTO"}},
    {.name = "error_ignored_with_include_ignored", .arguments = {"--ignored", "--include-ignored"}},
    {.name = "error_unstable_without_variable", .arguments = {"-Z", "unstable-options"}},

    // The deprecated log file.
    {.name = "logfile_run",
     .arguments = {"--logfile", "{tmp}/log.txt", "--test-threads", "1", "parse_live_stop"},
     .kept_files = {"log.txt"}},
    {.name = "logfile_list",
     .arguments = {"--logfile", "{tmp}/log.txt", "--list", "parse_send"},
     .kept_files = {"log.txt"}},
    {.name = "logfile_in_missing_directory",
     .arguments = {"--logfile", "/nonexistent/dir/log.txt"}},

    // Colour forced on: without TERM nothing can be coloured; with a known terminal its sequences.
    {.name = "color_always_without_term",
     .arguments = {"--color", "always", "--test-threads", "1", "--exact", "parse_ring"}},
    {.name = "color_always_xterm_256color",
     .arguments = {"--color", "always", "--test-threads", "1", "--exact", "parse_ring"},
     .environment = {"TERM=xterm-256color"}},

    // Standard output that fails: an error line and 101, never a death by signal.
    {.name = "stdout_full_device",
     .arguments = {"--test-threads", "1"},
     .stdout_setup = StdoutSetup::DevFull},
    {.name = "stdout_closed", .arguments = {"--list"}, .stdout_setup = StdoutSetup::Closed},
    {.name = "stdout_reader_gone", .arguments = {"-q"}, .stdout_setup = StdoutSetup::ReaderGone},

    // Limits of zero put every case over time: the first one stops the run, and a run whose only
    // failure is over time is a failed run.
    {.name = "run_fail_fast_over_time_json",
     .arguments = {"--ensure-time", "--fail-fast", "--format", "json", "-Z", "unstable-options",
                   "--test-threads", "1"},
     .environment = {kUnstable, "VESK_TEST_TIME_INTEGRATION=0,0"}},
};

INSTANTIATE_TEST_SUITE_P(Executable, GoldenScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace vesk::e2e
