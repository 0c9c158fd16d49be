// Cases that end the process. In the runner's own process: whatever ends it, the report written
// so far is all on standard output, standard error names the case and what ended it and then
// shows the case's captured text, and the status is 101. In isolation (`--isolate`), each such
// case fails alone with a note saying how its process ended, and the run goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.hpp"

namespace vesk::e2e {
namespace {

// What says_so_first() in the fixture writes, as the case's capture holds it.
const std::string kSaid = "printf before the end\ncout before the end\nstderr without a line end";

// Signals end an isolated child as they end any process, also under a sanitizer, whose own
// handlers would turn them into an exit with its report.
const std::string kSignalsAsTheyAre =
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";

// Item 0 is the executable's path in the portable build, which starts the children of an
// isolated run through it: POSIX gives a program no path of its own executable.
SpawnRequest misbehaving(std::vector<std::string> arguments,
                         std::vector<std::string> environment = {kSignalsAsTheyAre}) {
  arguments.insert(arguments.begin(),
                   VESK_PORTABLE_POSIX_BUILD ? VESK_MISBEHAVING_CASES_PATH : "misbehaving_cases");
  return {.program = VESK_MISBEHAVING_CASES_PATH,
          .arguments = std::move(arguments),
          .environment = std::move(environment)};
}

// What varies from run to run: the column a compiler gives a source location, thread ids and
// times.
std::string steady(const std::string& text) {
  static const std::regex column(R"((\.cpp:[0-9]+):[0-9]+:)");
  static const std::regex thread_id(R"(\(id [0-9]+\))");
  static const std::regex time(R"(finished in [0-9.]+s)");
  return std::regex_replace(
      std::regex_replace(std::regex_replace(text, column, "$1:*:"), thread_id, "(id *)"), time,
      "finished in *s");
}

// The line of the fixture's source that holds `text`, as a location names it.
std::string line_of(const std::string& text) {
  std::ifstream source(VESK_MISBEHAVING_CASES_SOURCE);
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line.find(text) != std::string::npos) {
      return "tests/misbehaving/misbehaving_cases.cpp:" + std::to_string(number) + ":*:";
    }
  }
  ADD_FAILURE() << "no line holds " << text;
  return "";
}

struct EndRow {
  std::string name;      // the case that ends the process
  std::string err;       // in the runner's process: all of standard error
  std::string isolated;  // isolated: the case's failure section, its note included
};

void PrintTo(const EndRow& row, std::ostream* out) {
  *out << row.name;
}

std::string by_case(const std::string& name, const std::string& how) {
  return "error: case " + name + " ended the process " + how + "\n";
}

// Standard error of the runner's process ended by a case that said `kSaid` first (its text
// there: `err`), as the build makes it. The portable POSIX build routes no C stdio into a case's
// capture, as no POSIX stream lets the program handle its writes: the case's stderr text comes
// at once, before the line, and its printf text stays in the C library's buffer, which the end
// of the process never writes. An exit handler is told no status there either.
std::string as_built(std::string err) {
  if (!VESK_PORTABLE_POSIX_BUILD) return err;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{kSaid, "cout before the end"},
                                 {" with status 3", ""}}) {
    if (const std::size_t at = err.find(from); at != std::string::npos) {
      err.replace(at, from.size(), to);
    }
  }
  return "stderr without a line end" + err;
}

std::string killed(int signal, const std::string& name) {
  return "note: the case's process was ended by signal " + name + " (" + std::to_string(signal) +
         ") before the case ended";
}

std::string exited(int status) {
  return "note: the case's process exited with status " + std::to_string(status) +
         " before the case ended";
}

const std::string kOutsideFailure =
    "error: vesk::runner::fail was called outside a case's own thread, at " +
    line_of("fail(\"the worker computed 5") + " the worker computed 5, expected 4\n";

const EndRow kEnds[] = {
    {"aborts", by_case("aborts", "by signal SIGABRT (6)") + kSaid + "\n",
     kSaid + killed(6, "SIGABRT")},
    {"touches_a_bad_address",
     by_case("touches_a_bad_address", "by signal SIGSEGV (11)") + kSaid + "\n",
     kSaid + killed(11, "SIGSEGV")},
    {"overflows_its_stack", by_case("overflows_its_stack", "by signal SIGSEGV (11)") + kSaid + "\n",
     kSaid + killed(11, "SIGSEGV")},
    {"traps", by_case("traps", "by signal SIGILL (4)") + kSaid + "\n", kSaid + killed(4, "SIGILL")},
    {"raises_sigbus", by_case("raises_sigbus", "by signal SIGBUS (7)"), killed(7, "SIGBUS")},
    {"raises_sigfpe", by_case("raises_sigfpe", "by signal SIGFPE (8)"), killed(8, "SIGFPE")},
    {"throws_from_a_destructor_while_unwinding",
     by_case("throws_from_a_destructor_while_unwinding",
             "by std::terminate, with the exception \"thrown by a destructor\"") +
         kSaid + "\n",
     kSaid +
         "terminate called after throwing an instance of 'std::runtime_error'\n"
         "  what():  thrown by a destructor\n" +
         killed(6, "SIGABRT")},
    {"throws_out_of_noexcept",
     by_case("throws_out_of_noexcept",
             "by std::terminate, with the exception \"thrown out of a noexcept function\""),
     "terminate called after throwing an instance of 'std::logic_error'\n"
     "  what():  thrown out of a noexcept function\n" +
         killed(6, "SIGABRT")},
    {"throws_a_number_out",
     by_case("throws_a_number_out",
             "by std::terminate, with an exception that is not a std::exception"),
     "terminate called after throwing an instance of 'int'\n" + killed(6, "SIGABRT")},
    {"exits", by_case("exits", "by calling exit with status 3") + kSaid + "\n", kSaid + exited(3)},
    {"quick_exits", by_case("quick_exits", "by calling quick_exit") + kSaid + "\n",
     kSaid + exited(4)},
    {"fails_on_a_helper_thread",
     kOutsideFailure + "error: a thread that is not a case's own ended the process by calling "
                       "vesk::runner::fail, while these cases ran: fails_on_a_helper_thread\n",
     kSaid + kOutsideFailure + exited(101)},
    {"crashes_on_a_helper_thread",
     "error: a thread that is not a case's own ended the process by signal SIGABRT (6), while "
     "these cases ran: crashes_on_a_helper_thread\n",
     killed(6, "SIGABRT")},
};

const std::string kFailureOfBFails =
    "---- b_fails stdout ----\n"
    "case thread 'b_fails' (id *) failed at " +
    line_of("fail(\"expected 4, got 5") +
    "\n"
    "expected 4, got 5\n"
    "hint: for a call stack, run this case alone (--exact NAME --test-threads 1) under a "
    "debugger that stops where the failure is thrown\n\n";

class EndOfTheProcess : public ::testing::TestWithParam<std::tuple<EndRow, std::string>> {
 protected:
  const EndRow& row() const { return std::get<0>(GetParam()); }
  ProcessOutcome run(std::vector<std::string> more) const {
    std::vector<std::string> arguments{"--exact",  "a_passes",       "b_fails",
                                       row().name, "--test-threads", std::get<1>(GetParam())};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_process(misbehaving(arguments));
  }
  bool one_worker() const { return std::get<1>(GetParam()) == "1"; }
};

// In the runner's process: with one worker the report is exact up to the case that ended the
// process, whose line stays open; with several, the cases that ended before are reported, in
// whichever order they ended (the fixture's case waits for them).
TEST_P(EndOfTheProcess, InProcessLeavesTheReportAndNamesTheCase) {
  const ProcessOutcome outcome = run({});
  ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << "\n" << outcome.err;
  EXPECT_EQ(outcome.exit_status, 101);
  const std::string ok = "test a_passes ... ok\n";
  const std::string failed = "test b_fails ... FAILED\n";
  if (one_worker()) {
    EXPECT_EQ(outcome.out, "\nrunning 3 tests\n" + ok + failed + "test " + row().name + " ... ");
  } else {
    EXPECT_TRUE(outcome.out == "\nrunning 3 tests\n" + ok + failed ||
                outcome.out == "\nrunning 3 tests\n" + failed + ok)
        << outcome.out;
  }
  const bool said = row().isolated.find(kSaid) != std::string::npos;
  EXPECT_EQ(steady(outcome.err), steady(said ? as_built(row().err) : row().err));
}

// Isolated: the case fails alone, with what its process wrote and the note, and the run ends
// normally with its summary.
TEST_P(EndOfTheProcess, IsolatedFailsTheCaseAndGoesOn) {
  const ProcessOutcome outcome = run({"--isolate"});
  ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << "\n" << outcome.err;
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.err, "");
  const std::string failure_of_row =
      "---- " + row().name + " stdout ----\n" + row().isolated + "\n\n";
  // The closing list of failures is sorted by name.
  const std::string b_fails = "b_fails";
  const auto [first, second] = std::minmax(b_fails, row().name);
  const std::string summary = "failures:\n    " + first + "\n    " + second +
                              "\n\ntest result: FAILED. 1 passed; 2 failed; 0 ignored; 0 measured; "
                              "18 filtered out; finished in *s\n\n";
  if (one_worker()) {
    EXPECT_EQ(steady(outcome.out),
              "\nrunning 3 tests\ntest a_passes ... ok\ntest b_fails ... "
              "FAILED\ntest " +
                  row().name + " ... FAILED\n\nfailures:\n\n" + kFailureOfBFails +
                  steady(failure_of_row) + summary);
  } else {
    EXPECT_NE(outcome.out.find("test " + row().name + " ... FAILED\n"), std::string::npos);
    EXPECT_NE(steady(outcome.out).find(steady(failure_of_row)), std::string::npos) << outcome.out;
    EXPECT_NE(steady(outcome.out).find("test result: FAILED. 1 passed; 2 failed;"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, EndOfTheProcess,
                         ::testing::Combine(::testing::ValuesIn(kEnds),
                                            ::testing::Values("1", "4")),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" +
                                  (std::get<1>(info.param) == "1" ? "one_worker" : "four_workers");
                         });

// Failing cases report the same in a process of their own: only the first failure report of a
// run carries the hint line, as in the runner's process.
TEST(IsolatedFailures, ReportAsInProcess) {
  const std::vector<std::string> arguments{"--exact",     "b_fails",        "a_passes",
                                           "c_fails_too", "--test-threads", "1"};
  std::vector<std::string> isolated = arguments;
  isolated.push_back("--isolate");
  const ProcessOutcome in_process = run_process(misbehaving(arguments));
  const ProcessOutcome apart = run_process(misbehaving(isolated));
  EXPECT_EQ(apart.exit_status, 101);
  EXPECT_EQ(apart.exit_status, in_process.exit_status);
  EXPECT_EQ(steady(apart.out), steady(in_process.out));
  EXPECT_EQ(apart.err, in_process.err);
  const std::string hint = "hint: for a call stack";
  const std::size_t first = apart.out.find(hint);
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(apart.out.find(hint, first + 1), std::string::npos) << apart.out;
}

// Every format hands over what it wrote before the end; json writes a line per event.
TEST(EndOfTheProcess, JsonKeepsItsEventLines) {
  const ProcessOutcome outcome =
      run_process(misbehaving({"-Z", "unstable-options", "--format", "json", "--exact", "a_passes",
                               "exits", "--test-threads", "1"},
                              {"VESK_TEST_UNSTABLE="}));
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.out,
            "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 2 }\n"
            "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"a_passes\" }\n"
            "{ \"type\": \"test\", \"name\": \"a_passes\", \"event\": \"ok\" }\n"
            "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"exits\" }\n");
  EXPECT_EQ(outcome.err,
            as_built(by_case("exits", "by calling exit with status 3") + kSaid + "\n"));
}

// Without capture the case's text went to the console as it was written; the line follows it.
TEST(EndOfTheProcess, WithoutCaptureTheTextIsOnTheConsoleAlready) {
  const ProcessOutcome outcome = run_process(misbehaving({"--exact", "aborts", "--no-capture"}));
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.out, "\nrunning 1 test\nprintf before the end\ncout before the end\n");
  EXPECT_EQ(outcome.err, "stderr without a line end" + by_case("aborts", "by signal SIGABRT (6)"));
}

// The test engine's marker of a run under way stays: the run did not end normally.
TEST(EndOfTheProcess, LeavesThePrematureExitFile) {
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() / ("premature_exit_" + std::to_string(::getpid()));
  const ProcessOutcome outcome = run_process(
      misbehaving({"--exact", "exits"}, {"TEST_PREMATURE_EXIT_FILE=" + marker.string()}));
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

// `fail` where no run is under way at all: the same words, and the status of a failed run.
TEST(FailOutsideACase, BeforeTheRunSaysWhereAndEndsWith101) {
  const ProcessOutcome outcome = run_process(misbehaving({"--fail-before-run-main"}));
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(steady(outcome.err),
            "error: vesk::runner::fail was called outside a case's own thread, at " +
                line_of("fail(\"failed before the run") + " failed before the run\n");
}

// The variable asks for isolation as the option does, unless its value is 0; the experimental
// --force-run-in-process keeps the cases in the runner's process whatever asks otherwise.
struct ChoiceRow {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  bool isolated;
};

void PrintTo(const ChoiceRow& row, std::ostream* out) {
  *out << row.name;
}

class IsolationChoice : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(IsolationChoice, DecidesWhereTheCaseRuns) {
  const ChoiceRow& row = GetParam();
  std::vector<std::string> arguments{"--exact", "exits"};
  arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
  std::vector<std::string> environment = row.environment;
  environment.push_back(kSignalsAsTheyAre);
  const ProcessOutcome outcome = run_process(misbehaving(arguments, environment));
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 101);
  if (row.isolated) {
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find(exited(3)), std::string::npos) << outcome.out;
  } else {
    EXPECT_EQ(outcome.err,
              as_built(by_case("exits", "by calling exit with status 3") + kSaid + "\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IsolationChoice,
    ::testing::Values(ChoiceRow{"variable", {}, {"VESK_TEST_ISOLATE=1"}, true},
                      ChoiceRow{"variable_zero", {}, {"VESK_TEST_ISOLATE=0"}, false},
                      ChoiceRow{"forced_in_process",
                                {"--isolate", "-Z", "unstable-options", "--force-run-in-process"},
                                {"VESK_TEST_UNSTABLE="},
                                false},
                      ChoiceRow{"variable_forced_in_process",
                                {"-Z", "unstable-options", "--force-run-in-process"},
                                {"VESK_TEST_UNSTABLE=", "VESK_TEST_ISOLATE=1"},
                                false}),
    [](const auto& info) { return info.param.name; });

// A case that never returns, and ignores the request to end, cannot hang an isolated run with
// --ensure-time: it is killed at its critical limit and fails for exceeding it.
TEST(IsolatedTimeLimit, EndsACaseThatNeverReturns) {
  const ProcessOutcome outcome =
      run_process(misbehaving({"--isolate", "-Z", "unstable-options", "--ensure-time", "--exact",
                               "never_returns", "a_passes", "--test-threads", "1"},
                              {"VESK_TEST_UNSTABLE=", "VESK_TEST_TIME_INTEGRATION=100,200"}));
  ASSERT_TRUE(outcome.exited) << outcome.err;
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_NE(outcome.out.find("test never_returns ... FAILED (time limit exceeded)"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("test a_passes ... ok"), std::string::npos) << outcome.out;
}

// A run that fail-fast ends leaves no child behind: the one still running is killed.
TEST(IsolatedFailFast, LeavesNoChildRunning) {
  const std::filesystem::path pid_file =
      std::filesystem::temp_directory_path() / ("never_returns_" + std::to_string(::getpid()));
  std::filesystem::remove(pid_file);
  const ProcessOutcome outcome = run_process(
      misbehaving({"--isolate", "-Z", "unstable-options", "--fail-fast", "--exact", "never_returns",
                   "b_fails", "--test-threads", "2"},
                  {"VESK_TEST_UNSTABLE=", "MISBEHAVING_PID_FILE=" + pid_file.string()}));
  ASSERT_TRUE(outcome.exited) << outcome.err;
  EXPECT_EQ(outcome.exit_status, 101);
  // The case may not have written its number before it was killed; then it never ran.
  std::ifstream file(pid_file);
  pid_t child = 0;
  if (file >> child) {
    bool gone = false;
    for (int wait = 0; wait < 100 && !gone; ++wait) {
      gone = ::kill(child, 0) != 0;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone) << "the child " << child << " still runs";
    if (!gone) ::kill(child, SIGKILL);
  }
  std::filesystem::remove(pid_file);
}

// Whether the process still runs: it exists and is no zombie (one that has ended but that its
// parent, here the system's first process, has not reaped yet).
bool still_runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z';
}

// A run killed from outside (as a CI's time limit kills it) takes its children with it: the
// system kills each one once the run's thread that watches it is gone.
TEST(IsolatedChild, EndsWithTheRunKilledFromOutside) {
  if (VESK_PORTABLE_POSIX_BUILD) GTEST_SKIP() << "POSIX alone ties no process to another's life";
  const std::filesystem::path pid_file =
      std::filesystem::temp_directory_path() / ("killed_run_" + std::to_string(::getpid()));
  std::filesystem::remove(pid_file);
  const SpawnRequest request =
      misbehaving({"--isolate", "--exact", "never_returns"},
                  {kSignalsAsTheyAre, "MISBEHAVING_PID_FILE=" + pid_file.string()});
  std::vector<char*> argv;
  std::vector<std::string> arguments = request.arguments;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  std::vector<std::string> environment = request.environment;
  for (std::string& item : environment) envp.push_back(item.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t run = 0;
  ASSERT_EQ(
      ::posix_spawn(&run, request.program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  pid_t child = 0;
  for (int wait = 0; wait < 500 && child == 0; ++wait) {
    std::ifstream file(pid_file);
    if (!(file >> child)) {
      child = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ::kill(run, SIGKILL);
  int status = 0;
  ::waitpid(run, &status, 0);
  ASSERT_NE(child, 0) << "the case never started";
  bool gone = false;
  for (int wait = 0; wait < 100 && !gone; ++wait) {
    gone = !still_runs(child);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone) << "the child " << child << " still runs";
  if (!gone) ::kill(child, SIGKILL);
  std::filesystem::remove(pid_file);
}

// A process that the case leaves behind may hold the child's output open for long after: the run
// takes what the child wrote and goes on once the child has ended.
TEST(IsolatedChild, EndsWithoutWaitingForWhatTheCaseLeftBehind) {
  const std::filesystem::path pid_file =
      std::filesystem::temp_directory_path() / ("left_behind_" + std::to_string(::getpid()));
  const ProcessOutcome outcome =
      run_process(misbehaving({"--isolate", "--exact", "leaves_a_process_behind", "--show-output"},
                              {"PATH=/usr/bin:/bin", "MISBEHAVING_PID_FILE=" + pid_file.string()}));
  ASSERT_TRUE(outcome.exited) << outcome.err;
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_NE(outcome.out.find("---- leaves_a_process_behind stdout ----\nleft sleep running\n"),
            std::string::npos)
      << outcome.out;
  std::ifstream file(pid_file);
  pid_t behind = 0;
  ASSERT_TRUE(file >> behind);
  EXPECT_EQ(::kill(behind, 0), 0) << "the run waited for the process left behind";
  ::kill(behind, SIGKILL);
  std::filesystem::remove(pid_file);
}

// A process that a case forks inherits the watch, but its end is its own: it neither reports
// the run nor changes its own status, and the case passes in either mode.
TEST(ForkedChildren, EndAsTheyWouldWithoutTheRunner) {
  for (const std::string mode : {"--test-threads=1", "--isolate"}) {
    const ProcessOutcome outcome =
        // A forked copy of a process with threads cannot have its leaks checked at exit.
        run_process(misbehaving({"--exact", "forks_children_that_end", mode},
                                {kSignalsAsTheyAre + ":detect_leaks=0"}));
    ASSERT_TRUE(outcome.exited) << outcome.err;
    EXPECT_EQ(outcome.exit_status, 0) << mode << "\n" << outcome.out;
    EXPECT_EQ(outcome.err, "") << mode;
    EXPECT_EQ(steady(outcome.out),
              "\nrunning 1 test\ntest forks_children_that_end ... ok\n\ntest result: ok. 1 "
              "passed; 0 failed; 0 ignored; 0 measured; 20 filtered out; finished in *s\n\n")
        << mode;
  }
}

// A helper thread that the case starts through HelperThread carries its failure to the case:
// the case fails where the helper failed, and the run goes on, in either mode.
TEST(HelperThreads, CarryTheirFailureToTheCase) {
  for (const std::string mode : {"--test-threads=1", "--isolate"}) {
    const ProcessOutcome outcome = run_process(
        misbehaving({"--exact", "joins_a_failed_helper", "joins_a_helper_that_passes", mode}));
    ASSERT_TRUE(outcome.exited) << outcome.err;
    EXPECT_EQ(outcome.exit_status, 101) << mode;
    EXPECT_EQ(outcome.err, "") << mode;
    EXPECT_NE(
        steady(outcome.out)
            .find("---- joins_a_failed_helper stdout ----\ncase thread 'joins_a_failed_helper' (id "
                  "*) failed at " +
                  line_of("fail(\"the helper computed 5") +
                  "\nthe helper computed 5, expected 4\n"),
        std::string::npos)
        << mode << "\n"
        << outcome.out;
    EXPECT_NE(outcome.out.find("test joins_a_helper_that_passes ... ok\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("1 passed; 1 failed;"), std::string::npos) << outcome.out;
  }
}

// Anyone may set the private variable by hand: a request that names no case is refused.
TEST(IsolatedChild, RefusesARequestForNoCase) {
  // No such case; the case, but a record descriptor that is no pipe (standard input, /dev/null).
  for (const std::string request : {"1:1:999:1:a_passes", "1:0:0:1:a_passes"}) {
    const ProcessOutcome outcome =
        run_process(misbehaving({}, {"VESK_TEST_ISOLATED_CASE=" + request}));
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "error: this process was started to run one case in isolation, but "
              "the request `" +
                  request + "` names no case of this program\n");
  }
}

}  // namespace
}  // namespace vesk::e2e
