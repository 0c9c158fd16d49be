// The built cli_parse under faults of its surroundings: no threads to be had, stacks the system
// refuses, a log file it may not write, a reader that leaves mid-run, bad runner variables. Each
// ends with its documented status and message: never a signal, never a hang, never a line cut
// short without an error after it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "cli_parse_process.hpp"
#include "scenario.hpp"
#include "scratch_directory.hpp"

namespace vesk::e2e {
namespace {

const std::string kUnstable = "VESK_TEST_UNSTABLE=";
const std::string kAllPassed = "\ntest result: ok. " + std::to_string(catalogue_size()) +
                               " passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; "
                               "finished in ";
const std::string kBrokenPipe =
    "error: io error when listing tests: pipe closed by reader (os error 32): Broken pipe\n";

void expect_all_passed(const ProcessOutcome& outcome) {
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find(kAllPassed), std::string::npos) << outcome.out;
}

// Runs a confined child; nothing when this machine cannot give it what it needs, with the reason.
// The process limit counts every process of the user, so a confined child of a test running in
// parallel makes exec fail (EAGAIN) until it has ended: that is waited out for a while.
std::optional<ProcessOutcome> run_confined(const SpawnRequest& request, std::string& why_not) {
  for (int attempt = 0;; ++attempt) {
    try {
      return run_process(request);
    } catch (const std::system_error& error) {
      const int code = error.code().value();
      if (code != EACCES && code != EAGAIN) throw;
      if (code == EAGAIN && attempt < 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      why_not = std::string(error.what()) +
                (code == EACCES ? ": the unprivileged user may not execute " VESK_CLI_PARSE_PATH
                                : ": the unprivileged user keeps other processes running");
      return std::nullopt;
    }
  }
}

// The leak checker needs a helper task at exit, which the process limit would refuse.
const std::string kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

TEST(ProcessLimit, RefusesNewTasksOfTheUnprivilegedUser) {
  // A shell that must fork for its first command shows that the limit bites.
  SpawnRequest request{
      .program = "/bin/sh", .arguments = {"sh", "-c", "/bin/true; /bin/true"}, .environment = {}};
  request.confinement = Confinement{.process_limit = 1};
  std::string why_not;
  const std::optional<ProcessOutcome> outcome = run_confined(request, why_not);
  if (!outcome) GTEST_SKIP() << why_not;
  ASSERT_TRUE(exited(*outcome));
  EXPECT_NE(outcome->exit_status, 0) << "the shell could fork";
}

class ThreadLimit : public ::testing::TestWithParam<std::string> {};

// Every case thread is refused (EAGAIN), so each case runs on the run loop's own thread.
TEST_P(ThreadLimit, CasesRunOnTheLoopThreadAndAllPass) {
  SpawnRequest request = cli_parse({"--test-threads", GetParam()}, {kNoLeakCheck});
  request.confinement = Confinement{.process_limit = 1};
  std::string why_not;
  const std::optional<ProcessOutcome> outcome = run_confined(request, why_not);
  if (!outcome) GTEST_SKIP() << why_not;
  expect_all_passed(*outcome);
}

INSTANTIATE_TEST_SUITE_P(Workers, ThreadLimit, ::testing::Values("1", "2", "8"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return "workers_" + info.param;
                         });

struct StackRow {
  std::string name;
  std::string value;
  std::string failure = {};  // the internal failure's message; empty: every case passes
  bool raised_to_minimum = false;
};

void PrintTo(const StackRow& row, std::ostream* out) {
  *out << row.name;
}

std::string regex_escaped(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// An internal failure: the failing thread and a place in the runner's source, then the message.
::testing::AssertionResult is_internal_failure(const std::string& err, const std::string& message) {
  const std::regex report("internal failure in thread 'main' \\([^()\n]+:[0-9]+:[0-9]+\\):\n" +
                          regex_escaped(message) + "\n");
  if (std::regex_match(err, report)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "standard error: " << err;
}

// The executable is built with the same sanitizers as this test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class CaseStackSize : public ::testing::TestWithParam<StackRow> {};

// A tiny size is raised to the system's minimum; a size the system cannot map makes it refuse the
// thread for want of resources (EAGAIN), and the case runs on the loop's thread; a size it
// rejects outright (EINVAL) is an internal failure; anything that is no decimal number is the
// default.
TEST_P(CaseStackSize, EveryCasePassesOrTheRunEndsWithTheSpawnFailure) {
  const StackRow& row = GetParam();
  if (row.raised_to_minimum && kAddressSanitizer) {
    GTEST_SKIP() << "the address sanitizer's stack frames do not fit the system's minimum stack";
  }
  for (const std::string workers : {"1", "2"}) {
    SCOPED_TRACE(workers + " workers");
    const ProcessOutcome outcome =
        run_process(cli_parse({"--test-threads", workers}, {"VESK_TEST_MIN_STACK=" + row.value}));
    if (row.failure.empty()) {
      expect_all_passed(outcome);
      continue;
    }
    ASSERT_TRUE(exited(outcome));
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_TRUE(is_internal_failure(outcome.err, row.failure));
    EXPECT_EQ(outcome.out.find("test result:"), std::string::npos) << outcome.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, CaseStackSize,
    ::testing::Values(StackRow{"one_byte", "1", "", true}, StackRow{"zero", "0", "", true},
                      StackRow{"largest_number", "18446744073709551615",
                               "failed to spawn thread to run test: Invalid argument"},
                      StackRow{"beyond_the_largest_number", "18446744073709551616"},
                      StackRow{"one_tebibyte", "1099511627776"}, StackRow{"word", "big"},
                      StackRow{"empty", ""}, StackRow{"negative", "-1"}),
    [](const ::testing::TestParamInfo<StackRow>& info) { return info.param.name; });

const std::string kLogfileWarning = "warning: `--logfile` is deprecated";

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The run stops at the first refused line with the io error on standard error. The console
// takes the report's text before the log takes the lines behind it, so standard output holds
// the text handed over with the refused line (with one worker, the next case's open
// "test NAME ... " as well), but never a summary.
void expect_log_failure(const ProcessOutcome& outcome, const std::string& error) {
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.err, kLogfileWarning + "error: io error when listing tests: " + error + "\n");
  EXPECT_EQ(outcome.out.find("test result:"), std::string::npos) << outcome.out;
}

TEST(LogFile, InADirectoryWithoutWritePermissionStopsBeforeTheFirstReportLine) {
  const ScratchDirectory scratch;
  const std::filesystem::path directory = scratch.path() / "read_only";
  std::filesystem::create_directory(directory);
  ASSERT_EQ(::chmod(directory.c_str(), 0555), 0);
  // The superuser writes anywhere, so the run is the unprivileged user's.
  SpawnRequest request = cli_parse({"--logfile", (directory / "log.txt").string()}, {kNoLeakCheck});
  request.confinement = Confinement{};
  std::string why_not;
  const std::optional<ProcessOutcome> outcome = run_confined(request, why_not);
  if (!outcome) GTEST_SKIP() << why_not;
  expect_log_failure(*outcome, "permission denied (os error 13): Permission denied");
  EXPECT_EQ(outcome->out, "");
  EXPECT_FALSE(std::filesystem::exists(directory / "log.txt"));
}

struct LogRow {
  std::string name;
  std::string path;
  std::string error;
};

void PrintTo(const LogRow& row, std::ostream* out) {
  *out << row.name;
}

class LogFileWriteFails : public ::testing::TestWithParam<LogRow> {};

// The file opens, but its first line is refused: the run stops there.
TEST_P(LogFileWriteFails, StopsTheRunWithTheIoError) {
  for (const std::string workers : {"1", "2"}) {
    SCOPED_TRACE(workers + " workers");
    expect_log_failure(
        run_process(cli_parse({"--logfile", GetParam().path, "--test-threads", workers}, {})),
        GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LogFileWriteFails,
    ::testing::Values(LogRow{"full_device", "/dev/full",
                             "no space on device (os error 28): No space left on device"},
                      LogRow{"kernel_text", "/proc/version",
                             "device failure (os error 5): Input/output error"}),
    [](const ::testing::TestParamInfo<LogRow>& info) { return info.param.name; });

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::string kNoSpace = "no space on device (os error 28): No space left on device";
const std::string kBadDescriptor = "bad file descriptor (os error 9): Bad file descriptor";

struct ConsoleRow {
  std::string name;
  StdoutSetup stdout_setup;
  std::vector<std::string> arguments;
  std::string error;
  std::size_t most_logged_lines = 0;
};

void PrintTo(const ConsoleRow& row, std::ostream* out) {
  *out << row.name;
}

// Standard error closed: the log file opens as descriptor 2, which is moved above the standard
// streams before anything is written, so the run and its log are as with every stream open.
TEST(LogFile, OpenedWhereAClosedStandardStreamWasIsMovedAboveThem) {
  const ScratchDirectory scratch;
  const std::filesystem::path log = scratch.path() / "l.log";
  const ProcessOutcome outcome =
      run_process({.program = "/bin/sh",
                   .arguments = {"sh", "-c", "exec \"$0\" --logfile \"$1\" --exact parse_ring 2>&-",
                                 VESK_CLI_PARSE_PATH, log.string()},
                   .environment = {}});
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_NE(outcome.out.find("test parse_ring ... ok\n"), std::string::npos) << outcome.out;
  EXPECT_EQ(read_file(log), "ok parse_ring\n");
}

class LogNeverAheadOfTheConsole : public ::testing::TestWithParam<ConsoleRow> {};

// Standard output refuses the first text handed to it: the log's lines behind that text are not
// written, and no case is logged that the console could not report. A closed standard output
// stays closed: the log file must not take descriptor 1 and with it the report.
TEST_P(LogNeverAheadOfTheConsole, ConsoleRefusalLeavesTheLinesBehindItUnlogged) {
  const ConsoleRow& row = GetParam();
  const ScratchDirectory scratch;
  const std::filesystem::path log = scratch.path() / "f.log";
  std::vector<std::string> arguments = row.arguments;
  arguments.insert(arguments.end(), {"--logfile", log.string()});
  SpawnRequest request = cli_parse(arguments, {});
  request.stdout_setup = row.stdout_setup;
  const ProcessOutcome outcome = run_process(request);
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.err,
            kLogfileWarning + "error: io error when listing tests: " + row.error + "\n");
  const std::string logged = read_file(log);
  EXPECT_LE(count_of(logged, "\n"), row.most_logged_lines) << logged;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LogNeverAheadOfTheConsole,
    ::testing::Values(
        ConsoleRow{"full_listing", StdoutSetup::DevFull, {"--list"}, kNoSpace, 1},
        ConsoleRow{"full_run", StdoutSetup::DevFull, {}, kNoSpace},
        ConsoleRow{"full_run_one_worker", StdoutSetup::DevFull, {"--test-threads", "1"}, kNoSpace},
        ConsoleRow{
            "full_run_eight_workers", StdoutSetup::DevFull, {"--test-threads", "8"}, kNoSpace},
        // every outcome is ready at once: none waits for a case thread
        ConsoleRow{
            "full_run_bench_ignores_every_case", StdoutSetup::DevFull, {"--bench"}, kNoSpace},
        ConsoleRow{"closed_listing", StdoutSetup::Closed, {"--list"}, kBadDescriptor},
        ConsoleRow{"closed_run", StdoutSetup::Closed, {"parse_doctor"}, kBadDescriptor},
        ConsoleRow{
            "closed_run_one_worker", StdoutSetup::Closed, {"--test-threads", "1"}, kBadDescriptor}),
    [](const ::testing::TestParamInfo<ConsoleRow>& info) { return info.param.name; });

struct SharedFileRow {
  std::string name;
  std::string log_path;              // "{file}" stands for the redirected file
  std::string redirection;           // of the shell, into "$1"
  bool earlier_kept = true;          // false: the shell empties the file before the run
  bool into_standard_error = false;  // else standard output goes into the file
};

void PrintTo(const SharedFileRow& row, std::ostream* out) {
  *out << row.name;
}

class LogfileIsAStreamsFile : public ::testing::TestWithParam<SharedFileRow> {};

std::string masked_run_time(const std::string& text) {
  static const std::regex run_time("finished in [0-9]+\\.[0-9]+s");
  return std::regex_replace(text, run_time, "finished in <time>s");
}

// `--logfile` naming the file that standard output or standard error is redirected to: the
// earlier contents stay, and the report and the log line follow one another in the file
// instead of overwriting one another.
TEST_P(LogfileIsAStreamsFile, KeepsEarlierContentsAndLosesNoLine) {
  const SharedFileRow& row = GetParam();
  const ScratchDirectory scratch;
  const std::filesystem::path file = scratch.path() / "ci.log";
  std::ofstream(file) << "earlier\n";
  const std::string log_path =
      std::regex_replace(row.log_path, std::regex("\\{file\\}"), file.string());
  const SpawnRequest request{
      .program = "/bin/sh",
      .arguments = {"sh", "-c",
                    "exec \"$0\" --test-threads 1 --exact --logfile \"$2\" parse_doctor " +
                        row.redirection,
                    VESK_CLI_PARSE_PATH, file.string(), log_path},
      .environment = {}};
  const ProcessOutcome outcome = run_process(request);
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;

  const std::string report =
      "\nrunning 1 test\ntest parse_doctor ... ok\n\ntest result: ok. 1 passed; 0 failed; 0 "
      "ignored; 0 measured; " +
      std::to_string(catalogue_size() - 1) + " filtered out; finished in <time>s\n\n";
  std::string contents = masked_run_time(read_file(file));
  // The log line lands between two hand-overs of the report, wherever the run loop waited.
  const std::string log_line = "ok parse_doctor\n";
  const std::size_t at = contents.find(log_line, 1);
  ASSERT_NE(at, std::string::npos) << contents;
  contents.erase(at, log_line.size());
  EXPECT_EQ(contents, (row.earlier_kept ? "earlier\n" : "") +
                          (row.into_standard_error ? kLogfileWarning : report));
  EXPECT_EQ(masked_run_time(outcome.out), row.into_standard_error ? report : "");
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, LogfileIsAStreamsFile,
    ::testing::Values(SharedFileRow{"dev_stdout_appended", "/dev/stdout", ">> \"$1\""},
                      SharedFileRow{"own_path_appended", "{file}", ">> \"$1\""},
                      SharedFileRow{"own_path_emptied_by_the_shell", "{file}", "> \"$1\"", false},
                      SharedFileRow{"dev_stderr_appended", "/dev/stderr", "2>> \"$1\"", true,
                                    true}),
    [](const ::testing::TestParamInfo<SharedFileRow>& info) { return info.param.name; });

struct NonBlockingRow {
  std::string name;
  std::vector<std::string> arguments;
  std::string line_end;  // of each listed or reported case
  std::size_t cases = 0;
  std::string closing;  // the report's last text
};

void PrintTo(const NonBlockingRow& row, std::ostream* out) {
  *out << row.name;
}

class NonBlockingFullStandardOutput : public ::testing::TestWithParam<NonBlockingRow> {};

// The parent left standard output non-blocking, and it is full when the run starts: every write
// waits for the late reader, and the whole report arrives.
TEST_P(NonBlockingFullStandardOutput, WaitsForTheReaderAndLosesNothing) {
  const NonBlockingRow& row = GetParam();
  SpawnRequest request = cli_parse(row.arguments, {});
  request.stdout_setup = StdoutSetup::FullNonBlockingPipe;
  const ProcessOutcome outcome = run_process(request);
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.err.find("error"), std::string::npos) << outcome.err;
  EXPECT_EQ(count_of(outcome.out, row.line_end), row.cases) << outcome.out;
  EXPECT_NE(outcome.out.find(row.closing), std::string::npos) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, NonBlockingFullStandardOutput,
    ::testing::Values(
        NonBlockingRow{"run", {}, " ... ok\n", catalogue_size(), kAllPassed},
        NonBlockingRow{
            "run_one_worker", {"--test-threads", "1"}, " ... ok\n", catalogue_size(), kAllPassed},
        NonBlockingRow{"listing",
                       {"--list"},
                       ": test\n",
                       catalogue_size(),
                       "\n" + std::to_string(catalogue_size()) + " tests, 0 benchmarks\n"},
        // the log writes through standard output's descriptor, non-blocking too
        NonBlockingRow{"log_through_standard_output",
                       {"--logfile", "/dev/stdout", "--exact", "parse_ring"},
                       " ... ok\n",
                       1,
                       "ok parse_ring\n"}),
    [](const ::testing::TestParamInfo<NonBlockingRow>& info) { return info.param.name; });

struct ReaderRow {
  std::string name;
  std::vector<std::string> arguments;
};

void PrintTo(const ReaderRow& row, std::ostream* out) {
  *out << row.name;
}

class ReaderLeavesAfterFirstByte : public ::testing::TestWithParam<ReaderRow> {};

// The report is longer than the small pipe, so the run cannot end before the reader is gone: a
// later write meets the closed pipe, which ends the run with the io error instead of SIGPIPE.
TEST_P(ReaderLeavesAfterFirstByte, EndsTheRunWithTheIoError) {
  const SpawnRequest request = cli_parse(GetParam().arguments, {kUnstable});
  const ProcessOutcome whole = run_process(request);
  ASSERT_TRUE(exited(whole));
  ASSERT_EQ(whole.exit_status, 0) << whole.err;
  ASSERT_GT(whole.out.size(), kSmallPipeBytes + 1) << "the report would fit into the pipe";

  SpawnRequest leaving = request;
  leaving.reader_leaves_after_first_byte = true;
  const ProcessOutcome outcome = run_process(leaving);
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.err, kBrokenPipe);
  EXPECT_EQ(outcome.out, whole.out.substr(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReaderLeavesAfterFirstByte,
    ::testing::Values(
        ReaderRow{"json_one_worker",
                  {"--format", "json", "-Z", "unstable-options", "--test-threads", "1"}},
        ReaderRow{"json_two_workers",
                  {"--format", "json", "-Z", "unstable-options", "--test-threads", "2"}},
        ReaderRow{"json_listing", {"--list", "--format", "json", "-Z", "unstable-options"}}),
    [](const ::testing::TestParamInfo<ReaderRow>& info) { return info.param.name; });

struct VariableRow {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string message;  // of the internal failure; empty: the variable is not read
};

void PrintTo(const VariableRow& row, std::ostream* out) {
  *out << row.name;
}

class BadVariable : public ::testing::TestWithParam<VariableRow> {};

TEST_P(BadVariable, IsAnInternalFailureWhenReadAndIgnoredOtherwise) {
  const VariableRow& row = GetParam();
  const ProcessOutcome outcome = run_process(cli_parse(row.arguments, row.environment));
  if (row.message.empty()) {
    expect_all_passed(outcome);
    return;
  }
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(is_internal_failure(outcome.err, row.message));
}

std::string workers_message(const std::string& value) {
  return "the variable VESK_TEST_THREADS holds `" + value +
         "`, but it should be a positive integer";
}

std::string seed_message(const std::string& value) {
  return "the variable VESK_TEST_SHUFFLE_SEED holds `" + value + "`, but it should be a number";
}

std::string duration_message(const std::string& variable, const std::string& part) {
  return "Duration value in variable " + variable + " is expected to be a number, but got " + part;
}

const std::vector<std::string> kUnstableRun = {"-Z", "unstable-options"};
const std::vector<std::string> kTimedRun = {"--report-time", "-Z", "unstable-options"};

INSTANTIATE_TEST_SUITE_P(
    Runner, BadVariable,
    ::testing::Values(
        VariableRow{"workers_plus_zero", {}, {"VESK_TEST_THREADS=+0"}, workers_message("+0")},
        VariableRow{"workers_negative", {}, {"VESK_TEST_THREADS=-1"}, workers_message("-1")},
        VariableRow{"workers_trailing_letter", {}, {"VESK_TEST_THREADS=1x"}, workers_message("1x")},
        VariableRow{"workers_empty", {}, {"VESK_TEST_THREADS="}, workers_message("")},
        VariableRow{"workers_beyond_64_bits",
                    {},
                    {"VESK_TEST_THREADS=18446744073709551616"},
                    workers_message("18446744073709551616")},
        VariableRow{"workers_with_plus_sign", {}, {"VESK_TEST_THREADS=+2"}, ""},
        VariableRow{"workers_escape_sequences",
                    {},
                    {"VESK_TEST_THREADS=\x1b]0;pwned\a\x1b[2J"},
                    workers_message("\\u{1b}]0;pwned\\u{7}\\u{1b}[2J")},
        VariableRow{"seed_negative",
                    kUnstableRun,
                    {kUnstable, "VESK_TEST_SHUFFLE_SEED=-1"},
                    seed_message("-1")},
        VariableRow{"seed_beyond_64_bits",
                    kUnstableRun,
                    {kUnstable, "VESK_TEST_SHUFFLE_SEED=18446744073709551616"},
                    seed_message("18446744073709551616")},
        VariableRow{
            "seed_empty", kUnstableRun, {kUnstable, "VESK_TEST_SHUFFLE_SEED="}, seed_message("")},
        VariableRow{"seed_line_break",
                    kUnstableRun,
                    {kUnstable, "VESK_TEST_SHUFFLE_SEED=1\n2"},
                    seed_message("1\\n2")},
        VariableRow{"seed_word_without_unstable_options",
                    {},
                    {kUnstable, "VESK_TEST_SHUFFLE_SEED=abc"},
                    ""},
        VariableRow{"time_unit_words",
                    kTimedRun,
                    {kUnstable, "VESK_TEST_TIME_UNIT=a,b"},
                    duration_message("VESK_TEST_TIME_UNIT", "a")},
        VariableRow{"time_doc_empty_warn",
                    kTimedRun,
                    {kUnstable, "VESK_TEST_TIME_DOC=,5"},
                    duration_message("VESK_TEST_TIME_DOC", "")},
        VariableRow{"time_three_numbers",
                    kTimedRun,
                    {kUnstable, "VESK_TEST_TIME_INTEGRATION=1,2,3"},
                    duration_message("VESK_TEST_TIME_INTEGRATION", "2,3")},
        VariableRow{"time_escape_sequence",
                    kTimedRun,
                    {kUnstable, "VESK_TEST_TIME_DOC=\x1b[2J"},
                    "Duration variable VESK_TEST_TIME_DOC expected to have 2 numbers separated by "
                    "comma, but got \\u{1b}[2J"},
        VariableRow{"time_beyond_64_bits",
                    kTimedRun,
                    {kUnstable, "VESK_TEST_TIME_INTEGRATION=1,18446744073709551616"},
                    duration_message("VESK_TEST_TIME_INTEGRATION", "18446744073709551616")},
        VariableRow{
            "time_bad_without_time_options",
            {},
            {"VESK_TEST_TIME_INTEGRATION=x", "VESK_TEST_TIME_UNIT=", "VESK_TEST_TIME_DOC=,"},
            ""}),
    [](const ::testing::TestParamInfo<VariableRow>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::e2e
