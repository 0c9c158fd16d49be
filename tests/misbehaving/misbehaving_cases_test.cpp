// Cases that end the process, run in the runner's own process: whatever ends it, the report
// written so far is all on standard output, standard error names the case and what ended it and
// then shows the case's captured text, and the status is 101.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"

namespace vesk::e2e {
namespace {

// What says_so_first() in the fixture writes, as the case's capture holds it.
const std::string kCaptured =
    "printf before the end\ncout before the end\nstderr without a line end\n";

SpawnRequest misbehaving(std::vector<std::string> arguments,
                         std::vector<std::string> environment = {}) {
  arguments.insert(arguments.begin(), "misbehaving_cases");
  return {.program = VESK_MISBEHAVING_CASES_PATH,
          .arguments = std::move(arguments),
          .environment = std::move(environment)};
}

// The column of a source location is the compiler's to choose: the line is what is checked.
std::string any_column(const std::string& text) {
  static const std::regex column(R"((\.cpp:[0-9]+):[0-9]+:)");
  return std::regex_replace(text, column, "$1:*:");
}

struct EndRow {
  std::string name;  // the case that ends the process
  std::string err;   // all of standard error
};

void PrintTo(const EndRow& row, std::ostream* out) {
  *out << row.name;
}

std::string by_case(const std::string& name, const std::string& how) {
  return "error: case " + name + " ended the process " + how + "\n";
}

const EndRow kEnds[] = {
    {"aborts", by_case("aborts", "by signal SIGABRT (6)") + kCaptured},
    {"touches_a_bad_address",
     by_case("touches_a_bad_address", "by signal SIGSEGV (11)") + kCaptured},
    {"overflows_its_stack", by_case("overflows_its_stack", "by signal SIGSEGV (11)") + kCaptured},
    {"traps", by_case("traps", "by signal SIGILL (4)") + kCaptured},
    {"raises_sigbus", by_case("raises_sigbus", "by signal SIGBUS (7)")},
    {"raises_sigfpe", by_case("raises_sigfpe", "by signal SIGFPE (8)")},
    {"throws_from_a_destructor_while_unwinding",
     by_case("throws_from_a_destructor_while_unwinding",
             "by std::terminate, with the exception \"thrown by a destructor\"") +
         kCaptured},
    {"throws_out_of_noexcept",
     by_case("throws_out_of_noexcept",
             "by std::terminate, with the exception \"thrown out of a noexcept function\"")},
    {"throws_a_number_out",
     by_case("throws_a_number_out",
             "by std::terminate, with an exception that is not a std::exception")},
    {"exits", by_case("exits", "by calling exit with status 3") + kCaptured},
    {"quick_exits", by_case("quick_exits", "by calling quick_exit") + kCaptured},
    {"fails_on_a_helper_thread",
     "error: vesk::runner::fail was called outside a case's own thread, at "
     "tests/misbehaving/misbehaving_cases.cpp:127:*: the worker computed 5, expected 4\n"
     "error: a thread that is not a case's own ended the process by calling "
     "vesk::runner::fail, while these cases ran: fails_on_a_helper_thread\n"},
    {"crashes_on_a_helper_thread",
     "error: a thread that is not a case's own ended the process by signal SIGABRT (6), while "
     "these cases ran: crashes_on_a_helper_thread\n"},
};

class EndOfTheProcess : public ::testing::TestWithParam<EndRow> {};

// One worker: the report is exact up to the case that ended the process, whose line stays open.
TEST_P(EndOfTheProcess, OneWorkerLeavesTheWholeReportAndNamesTheCase) {
  const EndRow& row = GetParam();
  const ProcessOutcome outcome =
      run_process(misbehaving({"--exact", "a_passes", "b_fails", row.name, "--test-threads", "1"}));
  ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << "\n" << outcome.err;
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_EQ(outcome.out, "\nrunning 3 tests\ntest a_passes ... ok\ntest b_fails ... FAILED\ntest " +
                             row.name + " ... ");
  EXPECT_EQ(any_column(outcome.err), any_column(row.err));
}

// Several workers: the cases that ended before are reported, in whichever order they ended.
TEST_P(EndOfTheProcess, SeveralWorkersLeaveTheOutcomesReportedBefore) {
  const EndRow& row = GetParam();
  const ProcessOutcome outcome =
      run_process(misbehaving({"--exact", "a_passes", "b_fails", row.name, "--test-threads", "4"}));
  ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << "\n" << outcome.err;
  EXPECT_EQ(outcome.exit_status, 101);
  const std::string ok = "test a_passes ... ok\n";
  const std::string failed = "test b_fails ... FAILED\n";
  EXPECT_TRUE(outcome.out == "\nrunning 3 tests\n" + ok + failed ||
              outcome.out == "\nrunning 3 tests\n" + failed + ok)
      << outcome.out;
  EXPECT_EQ(any_column(outcome.err), any_column(row.err));
}

INSTANTIATE_TEST_SUITE_P(Ways, EndOfTheProcess, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return info.param.name; });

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
  EXPECT_EQ(outcome.err, by_case("exits", "by calling exit with status 3") + kCaptured);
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
  EXPECT_EQ(any_column(outcome.err),
            "error: vesk::runner::fail was called outside a case's own thread, at "
            "tests/misbehaving/misbehaving_cases.cpp:160:*: failed before the run\n");
}

}  // namespace
}  // namespace vesk::e2e
