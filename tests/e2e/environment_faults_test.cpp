// The built cli_parse in a hostile environment: a terminal description that cannot be read,
// time limits at the largest counts, memory that runs out, control characters in variables.
// Each run ends as documented: never an abort, never a wrong verdict, never a raw escape byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "cli_parse_process.hpp"
#include "sanitizer_memory.hpp"
#include "scenario.hpp"
#include "scratch_directory.hpp"

namespace vesk::e2e {
namespace {

const std::string kOneCasePassed =
    "\ntest result: ok. 1 passed; 0 failed; 0 ignored; 0 measured; " +
    std::to_string(catalogue_size() - 1) + " filtered out; finished in ";

// A description that is found but fails to read (EIO at offset 0) is one that is not usable:
// the run goes on without colour.
TEST(TerminalDescription, ThatCannotBeReadMeansNoColour) {
  const ScratchDirectory scratch;
  const std::filesystem::path directory = scratch.path() / ".terminfo" / "x";
  std::filesystem::create_directories(directory);
  std::filesystem::create_symlink("/proc/self/mem", directory / "xterm-evil");
  const ProcessOutcome outcome =
      run_process(cli_parse({"--color", "always", "--exact", "parse_ring"},
                            {"TERM=xterm-evil", "HOME=" + scratch.path().string()}));
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("test parse_ring ... ok\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(kOneCasePassed), std::string::npos) << outcome.out;
}

struct LimitRow {
  const char* name;
  std::string value;
};

void PrintTo(const LimitRow& row, std::ostream* out) {
  *out << row.name;
}

class LargeTimeLimit : public ::testing::TestWithParam<LimitRow> {};

// A limit that no case can reach lets every passing case pass, at every count the variable
// accepts: the first one beyond what nanoseconds can hold, and the largest.
TEST_P(LargeTimeLimit, IsNeverExceeded) {
  const ProcessOutcome outcome = run_process(
      cli_parse({"-Z", "unstable-options", "--ensure-time", "--exact", "parse_ring"},
                {"VESK_TEST_UNSTABLE=1", "VESK_TEST_TIME_INTEGRATION=" + GetParam().value}));
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("test parse_ring ... ok <"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(kOneCasePassed), std::string::npos) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LargeTimeLimit,
    ::testing::Values(LimitRow{"beyond_nanoseconds", "9223372036854776,9223372036854776"},
                      LimitRow{"largest", "18446744073709551615,18446744073709551615"}),
    [](const ::testing::TestParamInfo<LimitRow>& info) { return std::string(info.param.name); });

// cli_parse under an address-space limit (set by prlimit, which then becomes cli_parse).
SpawnRequest limited(std::size_t kibibytes, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(),
                   {"prlimit", "--as=" + std::to_string(kibibytes * 1024), VESK_CLI_PARSE_PATH});
  return {.program = "/usr/bin/prlimit",
          .arguments = std::move(arguments),
          .environment = {"TERM=xterm"}};
}

// Below some limit the process cannot even start (the C library's start-up faults), which no
// program can help. So the smallest limit that runs a plain listing is measured first; eight
// filters of 100 kB each then take up more than that start-up room on the stack and as copies on
// the heap, and limits above it run out of memory at various points of the runner's own work.
// Every such run ends by exit, with the one error line and 101, or with the whole report.
TEST(OutOfMemory, EndsWithOneErrorLineOrTheWholeReport) {
  if (kSanitizerReservesMemory) {
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit a small address-space limit, and "
                    "its allocator ends the process where memory runs out";
  }
  std::size_t starts = 1024;
  while (starts < 65536 && !exited(run_process(limited(starts, {"--list", "nomatch"})))) {
    starts += 128;
  }
  ASSERT_LT(starts, 65536u) << "cli_parse does not start even with 64 MiB";
  const std::vector<std::string> filters(8, std::string(100'000, 'a'));
  bool ran_out = false;
  bool ran_whole = false;
  for (std::size_t extra = 1024; extra <= 8192; extra += 512) {
    SCOPED_TRACE("address space " + std::to_string(starts + extra) + " KiB");
    std::vector<std::string> arguments = {"--color", "always"};
    arguments.insert(arguments.end(), filters.begin(), filters.end());
    const ProcessOutcome outcome = run_process(limited(starts + extra, arguments));
    ASSERT_TRUE(exited(outcome));
    if (outcome.exit_status == 0) {
      ran_whole = true;
      EXPECT_EQ(outcome.err, "");
      EXPECT_NE(outcome.out.find("test result: \x1b[32mok"), std::string::npos) << outcome.out;
      continue;
    }
    ran_out = true;
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_EQ(outcome.err, "error: out of memory\n");
  }
  EXPECT_TRUE(ran_out) << "memory never ran out: the limits are too large to test anything";
  EXPECT_TRUE(ran_whole) << "no run had memory enough";
}

}  // namespace
}  // namespace vesk::e2e
