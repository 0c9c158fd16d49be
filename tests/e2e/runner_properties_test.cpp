// Properties of whole runs that a golden file cannot hold: reports that name a location in the
// runner's own source, the order of shuffled runs, and the junit document against its schema.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "scenario.hpp"
#include "scratch_directory.hpp"

namespace vesk::e2e {
namespace {

// Starts the runner as a child process and judges its exit status and streams by pattern, by
// comparing runs with each other, or through an outside tool. Bad environment values are table
// rows fed to one parameterised test, while the shuffle test holds three seeded runs against the
// names from a listing run. The junit test passes a report to xmllint, and the colour test starts
// the runner under script; both skip themselves where the tool they need is absent. The tests
// share only constants and helpers, so they can run in any order.
const std::string kUnstable = "VESK_TEST_UNSTABLE=";

// Puts a backslash before each regex metacharacter so the text matches only itself: in the
// replacement, $& stands for the matched character, so "a.b" becomes "a\.b".
std::string regex_escaped(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// An internal failure reports the failing thread, a file:line:col in the runner's source (which
// moves with every edit, hence no golden file) and the message; nothing goes to standard output.
struct InternalFailureRow {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  // Plain text, not a pattern: the test escapes it before building its regex, so a row can hold
  // any punctuation.
  std::string message;
};

// GoogleTest finds this overload through the row's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const InternalFailureRow& row, std::ostream* out) {
  *out << row.name;
}

class InternalFailure : public ::testing::TestWithParam<InternalFailureRow> {};

TEST_P(InternalFailure, ReportsThreadLocationAndMessage) {
  const InternalFailureRow& row = GetParam();
  const ScenarioRun run =
      run_scenario({.name = row.name, .arguments = row.arguments, .environment = row.environment});
  // Stops here if a signal ended the child, since the exit status below has a meaning only for a
  // process that exited.
  ASSERT_TRUE(run.outcome.exited) << "signal " << run.outcome.signal;
  EXPECT_EQ(run.outcome.exit_status, 101);
  EXPECT_EQ(run.outcome.out, "");
  // The location is matched by shape, something:digits:digits in parentheses, while thread name
  // and message are fixed. regex_match has to consume the whole of standard error, so an extra
  // line before or after the report fails the row.
  const std::regex report("internal failure in thread 'main' \\([^()\n]+:[0-9]+:[0-9]+\\):\n" +
                          regex_escaped(row.message) + "\n");
  EXPECT_TRUE(std::regex_match(run.outcome.err, report)) << run.outcome.err;
}

// Each row breaks one rule about a variable's value; in the last, the warn time 2000 exceeds the
// critical time 1000. Row names become part of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Executable, InternalFailure,
    ::testing::Values(
        InternalFailureRow{"worker_count_zero",
                           {},
                           {"VESK_TEST_THREADS=0"},
                           "the variable VESK_TEST_THREADS holds `0`, but it should be a positive "
                           "integer"},
        InternalFailureRow{"worker_count_word",
                           {"-q"},
                           {"VESK_TEST_THREADS=two"},
                           "the variable VESK_TEST_THREADS holds `two`, but it should be a "
                           "positive integer"},
        InternalFailureRow{"shuffle_seed_word",
                           {"-Z", "unstable-options"},
                           {kUnstable, "VESK_TEST_SHUFFLE_SEED=abc"},
                           "the variable VESK_TEST_SHUFFLE_SEED holds `abc`, but it should be a "
                           "number"},
        InternalFailureRow{"time_without_comma",
                           {"--report-time", "-Z", "unstable-options"},
                           {kUnstable, "VESK_TEST_TIME_INTEGRATION=5"},
                           "Duration variable VESK_TEST_TIME_INTEGRATION expected to have 2 "
                           "numbers separated by comma, but got 5"},
        InternalFailureRow{"time_part_not_number",
                           {"--ensure-time", "-Z", "unstable-options"},
                           {kUnstable, "VESK_TEST_TIME_INTEGRATION=5,x"},
                           "Duration value in variable VESK_TEST_TIME_INTEGRATION is expected to "
                           "be a number, but got x"},
        InternalFailureRow{"time_warn_above_critical",
                           {"--report-time", "-Z", "unstable-options"},
                           {kUnstable, "VESK_TEST_TIME_INTEGRATION=2000,1000"},
                           "Test execution warn time should be less or equal to the critical "
                           "time"}),
    [](const ::testing::TestParamInfo<InternalFailureRow>& info) { return info.param.name; });

// Takes the text before the first colon of each listed line as a case name; a line without a colon
// would be kept whole. The run's outcome is not checked here, so the caller compares the count
// with catalogue_size() before relying on the names.
std::vector<std::string> catalogue_names() {
  const ScenarioRun run = run_scenario({.name = "list_quiet", .arguments = {"--list", "-q"}});
  std::vector<std::string> names;
  std::istringstream lines(run.outcome.out);
  for (std::string line; std::getline(lines, line);)
    names.push_back(line.substr(0, line.find(':')));
  return names;
}

// One worker makes the order of the report lines the order in which the cases ran; with several,
// finishing times would decide it.
ScenarioRun shuffled_run(const std::string& seed) {
  return run_scenario(
      {.name = "shuffle_" + seed,
       .arguments = {"--shuffle-seed", seed, "-Z", "unstable-options", "--test-threads", "1"},
       .environment = {kUnstable}});
}

TEST(Shuffle, SameSeedRepeatsTheOrderAndAnotherSeedPermutesTheSameCases) {
  const std::vector<std::string> catalogue = catalogue_names();
  ASSERT_EQ(catalogue.size(), catalogue_size());

  const ScenarioRun first = shuffled_run("42");
  const ScenarioRun again = shuffled_run("42");
  const ScenarioRun other = shuffled_run("7");
  for (const ScenarioRun* run : {&first, &again, &other}) {
    ASSERT_TRUE(run->outcome.exited && run->outcome.exit_status == 0) << run->outcome.err;
  }
  // The header has to show the full case count as well as the seed, so a run that dropped cases or
  // ignored the seed is caught here.
  const std::string running =
      "\nrunning " + std::to_string(catalogue_size()) + " tests (shuffle seed: 7)\n";
  EXPECT_NE(other.outcome.out.find(running), std::string::npos) << other.outcome.out;

  const std::vector<std::string> order = passed_case_names(first.outcome.out);
  EXPECT_EQ(passed_case_names(again.outcome.out), order);
  const std::vector<std::string> other_order = passed_case_names(other.outcome.out);
  // The order follows from the seed alone, so these two fixed seeds always differ.
  EXPECT_NE(other_order, order);
  // Differing from the listing order shows that the seed really moved cases, which two equal runs
  // alone would not prove.
  EXPECT_NE(order, catalogue);
  // The names are copied by value so that sorting leaves the recorded orders alone. Equality after
  // sorting means no case was lost or repeated, and it also requires the listing itself to be in
  // sorted order.
  for (std::vector<std::string> names : {order, other_order}) {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, catalogue);
  }
}

// Returns the first existing match in PATH order, or an empty path when PATH is unset or holds no
// match. Empty entries, which a shell reads as the current directory, are skipped.
std::filesystem::path find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path == nullptr ? "" : path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / program;
    if (!directory.empty() && std::filesystem::exists(candidate)) return candidate;
  }
  return {};
}

TEST(JunitDocument, ValidatesAgainstTheJunitSchema) {
  const std::filesystem::path schema = VESK_JUNIT_SCHEMA;
  const std::filesystem::path xmllint = find_on_path("xmllint");
  if (!std::filesystem::exists(schema)) GTEST_SKIP() << "no schema at " << schema;
  if (xmllint.empty()) GTEST_SKIP() << "xmllint is not installed";

  const ScenarioRun run = run_scenario(
      {.name = "junit",
       .arguments = {"--format", "junit", "-Z", "unstable-options", "--test-threads", "1"},
       .environment = {kUnstable}});
  ASSERT_EQ(run.outcome.exit_status, 0) << run.outcome.err;
  ASSERT_FALSE(run.outcome.out.empty());

  std::string document =
      (std::filesystem::temp_directory_path() / "cli_parse_e2e_junit.XXXXXX").string();
  // mkstemp overwrites the XXXXXX in place, so from here on the string holds the name of the file
  // just created. The descriptor is not needed, because the report is written by name.
  const int fd = ::mkstemp(document.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // xmllint opens the file.
  std::ofstream(document, std::ios::binary | std::ios::trunc) << run.outcome.out;
  const ProcessOutcome check =
      run_process({.program = xmllint.string(),
                   .arguments = {"xmllint", "--noout", "--schema", schema.string(), document},
                   .environment = {}});
  // Removed before the expectations, so the file is gone whether or not they hold.
  std::filesystem::remove(document);
  EXPECT_TRUE(check.exited);
  EXPECT_EQ(check.exit_status, 0) << check.err;
}

// With --color auto, colour follows whether standard output is a terminal, whatever standard
// error is: `script` gives the runner a terminal, and each line sends one of the two elsewhere.
TEST(ColorAuto, FollowsStandardOutputNotStandardError) {
  if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/script here";
  const ScratchDirectory scratch;
  const std::filesystem::path file = scratch.path() / "report.txt";
  // The command goes through a shell because of -c, which is what makes the redirection text work;
  // the typescript is discarded into /dev/null, and the terminal's output reaches the test as
  // script's own standard output.
  const auto under_a_terminal = [&](const std::string& redirection) {
    return run_process(
        {.program = "/usr/bin/script",
         .arguments = {"script", "-qec",
                       std::string(VESK_CLI_PARSE_PATH) + " --exact parse_ring " + redirection,
                       "/dev/null"},
         .environment = {"TERM=xterm-256color"}});
  };
  const std::string kGreen = "\x1b[32m";
  const ProcessOutcome on_the_terminal = under_a_terminal("2>/dev/null");
  EXPECT_NE(on_the_terminal.out.find(kGreen + "ok"), std::string::npos) << on_the_terminal.out;
  const ProcessOutcome to_a_file = under_a_terminal("> " + file.string());
  std::ifstream report(file);
  const std::string text{std::istreambuf_iterator<char>(report), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("test parse_ring ... ok\n"), std::string::npos) << text;
  // No escape byte may appear in the file, although standard error is still the terminal in this
  // run.
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

}  // namespace
}  // namespace vesk::e2e
