// The process around run_main, on a program that hosts it (fixtures/host_program.cpp): what the
// program writes before the runner comes first, the standard streams are the program's again
// once run_main returns, an argument vector that cannot be read is refused with an error line
// instead of an exception, and run_main_and_exit ends the process as exit after run_main does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "cli_parse_process.hpp"
#include "golden_file.hpp"

namespace vesk::e2e {
namespace {

const std::string kReport =
    "\nrunning 1 test\ntest host_case ... ok\n\ntest result: ok. 1 passed; 0 failed; 0 ignored; 0 "
    "measured; 0 filtered out; finished in <TIME>s\n\n";
const std::string kBanner = "banner through printf\nbanner through std::cout\n";
const std::string kStreamsBack = "after the run: fileno(stdout) 1, streams not given back: none\n";
const std::string kAfter = "printf after the runs\nstd::cout after the runs\n";

struct HostRow {
  std::string mode = {};
  std::string out = {};  // run times masked
  std::string err = {};
  int status = 0;
};

void PrintTo(const HostRow& row, std::ostream* out) {
  *out << row.mode;
}

class HostProgram : public ::testing::TestWithParam<HostRow> {};

TEST_P(HostProgram, WritesExactly) {
  const HostRow& row = GetParam();
  if (VESK_PORTABLE_POSIX_BUILD && row.status == 0) {
    GTEST_SKIP() << "the POSIX build without Linux's interfaces routes no C stdio into a case's "
                    "capture (POSIX has no stream whose writes the program handles, as "
                    "fopencookie makes): the case's printf text would show";
  }
  const ProcessOutcome outcome =
      run_process({.program = VESK_HOST_PROGRAM_PATH, .arguments = {"host_program", row.mode}});
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, row.status);
  EXPECT_EQ(mask_run_times(outcome.out), row.out);
  EXPECT_EQ(outcome.err, row.err);
}

// Nothing on standard output, one error line on standard error.
HostRow refusal(const std::string& mode, const std::string& message) {
  return {.mode = mode, .err = "error: " + message + "\n", .status = 101};
}

INSTANTIATE_TEST_SUITE_P(
    RunMain, HostProgram,
    ::testing::Values(
        // Standard output is a pipe: the banner waits in the C library's buffer until run_main
        // hands it over, and the case's captured text never shows.
        HostRow{.mode = "around", .out = kBanner + kReport + kStreamsBack + kAfter},
        // The routing is taken up again by the second run, and given back again.
        HostRow{.mode = "twice",
                .out = kBanner + kReport + kStreamsBack + kReport + kStreamsBack + kAfter},
        refusal("null_entry", "the argument vector holds a null entry at position 2"),
        refusal("null_name", "the argument vector holds a null entry at position 0"),
        refusal("null_vector", "the argument vector is null, but the argument count is 2"),
        refusal("negative_count", "the argument count is negative (-1)"),
        // No program name and no options: a plain run.
        HostRow{.mode = "empty_vector", .out = kReport},
        HostRow{.mode = "empty_null", .out = kReport}),
    [](const ::testing::TestParamInfo<HostRow>& info) { return info.param.mode; });

// The words after the mode, and the status they end with.
struct EndRow {
  std::vector<std::string> words;
  int status = 0;
};

void PrintTo(const EndRow& row, std::ostream* out) {
  *out << "host_program MODE";
  for (const std::string& word : row.words) *out << ' ' << word;
}

class EndingWithTheRun : public ::testing::TestWithParam<EndRow> {};

TEST_P(EndingWithTheRun, RunMainAndExitEndsAsExitAfterRunMain) {
  const EndRow& row = GetParam();
  const auto outcome_of = [&](const std::string& mode) {
    std::vector<std::string> arguments{"host_program", mode};
    arguments.insert(arguments.end(), row.words.begin(), row.words.end());
    return run_process({.program = VESK_HOST_PROGRAM_PATH, .arguments = arguments});
  };
  const ProcessOutcome after = outcome_of("exit_after");
  const ProcessOutcome ending = outcome_of("and_exit");
  ASSERT_TRUE(exited(after));
  ASSERT_TRUE(exited(ending));
  EXPECT_EQ(after.exit_status, row.status);
  EXPECT_EQ(ending.exit_status, row.status);
  // The banner waits in the C library's buffer (standard output is a pipe) until the runner
  // hands it over; the exit handler and the static destructor write after the runner's text.
  const std::string masked = mask_run_times(after.out);
  EXPECT_TRUE(masked.starts_with("banner through printf\n")) << masked;
  EXPECT_TRUE(masked.ends_with("exit handler ran\nstatic destructor ran\n")) << masked;
  EXPECT_EQ(mask_run_times(ending.out), masked);
  EXPECT_EQ(ending.err, after.err);
}

INSTANTIATE_TEST_SUITE_P(
    RunMainAndExit, EndingWithTheRun,
    ::testing::Values(EndRow{}, EndRow{.words = {"--list"}},
                      EndRow{.words = {"--no-such-option"}, .status = 101},
                      // The case's text waits in the buffers of C stdio and std::cout.
                      EndRow{
                          .words = {"--exact", "host_case", "--format", "terse", "--nocapture"}}));

}  // namespace
}  // namespace vesk::e2e
