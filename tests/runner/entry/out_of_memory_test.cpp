// Memory running out: at any allocation of the runner's own thread the process ends with one
// error line and status 101, never an abort; in a case it is that case's failure, even when
// nothing more can be allocated on the case's thread afterwards.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "allocation_failure.hpp"
#include "runner/runner_entry.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kOutOfMemory = "error: out of memory\n";

runner::CaseDescriptor test_case(std::string_view name, runner::CaseEntry entry) {
  runner::CaseDescriptor descriptor;
  descriptor.name = name;
  descriptor.source_path = "tests\\entry";
  descriptor.start_line = 1;
  descriptor.start_col = 4;
  descriptor.entry = entry;
  return descriptor;
}

void passes() {}

void runs_out_of_memory() {
  testing::fail_allocations_after(0);
  std::string grown(64, 'x');  // beyond the string's own buffer
  grown += " and more";
}

// Stops with a message too long for the string's own buffer, after memory ran out: the runner
// cannot even keep a copy of it.
void stops_when_memory_ran_out() {
  std::string message(100, 'm');
  testing::fail_allocations_after(0);
  throw runner::CaseStop(std::move(message), {"tests\\entry", 2, 4});
}

// A file in memory that stands for standard output or standard error.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("stream", MFD_CLOEXEC)) {}
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { ::close(fd_); }
  int fd() const { return fd_; }
  std::string text() const {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    off_t offset = 0;
    while ((got = ::pread(fd_, buffer, sizeof buffer, offset)) > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
      offset += got;
    }
    return text;
  }

 private:
  int fd_;
};

struct Ended {
  int status = 0;
  std::string out;
  std::string err;
  bool ran_out = false;  // an allocation of the runner's thread failed
};

// One invocation with the runner's thread out of memory after `allocations` (never, when absent).
Ended invoke(const std::vector<std::string>& argv, const RunnerEnvironment& environment,
             std::span<const runner::CaseDescriptor> catalogue,
             std::optional<std::size_t> allocations) {
  const MemoryFile out;
  const MemoryFile err;
  EXPECT_GE(out.fd(), 0);
  EXPECT_GE(err.fd(), 0);
  const ProcessStreams io{out.fd(), err.fd(), false};
  if (allocations) testing::fail_allocations_after(*allocations);
  Ended ended;
  ended.status = run_runner(argv, environment, catalogue, io).status;
  ended.ran_out = testing::allow_allocations();
  ended.out = out.text();
  ended.err = err.text();
  return ended;
}

// The report with its measured time left out ("finished in 0.01s" becomes "finished in s"), so
// that two runs compare equal however long each took.
std::string without_elapsed_time(std::string text) {
  static constexpr std::string_view kFinished = "finished in ";
  for (std::size_t at = text.find(kFinished); at != std::string::npos;
       at = text.find(kFinished, at + 1)) {
    const std::size_t digits = at + kFinished.size();
    const std::size_t end = text.find_first_not_of("0123456789.", digits);
    text.erase(digits, (end == std::string::npos ? text.size() : end) - digits);
  }
  return text;
}

struct SweepRow {
  const char* name;
  std::vector<std::string> argv;
  Variables variables;
};

void PrintTo(const SweepRow& row, std::ostream* out) {
  *out << row.name;
}

class RunnerThreadOutOfMemory : public ::testing::TestWithParam<SweepRow> {};

// Every allocation of the runner's thread fails in turn, with every later one failing as well:
// each such run ends with the one line and 101, and what reached standard output is the start
// of the complete report.
TEST_P(RunnerThreadOutOfMemory, EndsWithOneErrorLineAtEveryAllocation) {
  static const runner::CaseDescriptor kCatalogue[] = {test_case("first_case", passes),
                                                      test_case("second_case", passes)};
  const SweepRow& row = GetParam();
  const RunnerEnvironment environment = read_runner_environment(Environment(row.variables));
  const Ended complete = invoke(row.argv, environment, kCatalogue, std::nullopt);
  ASSERT_FALSE(complete.ran_out);
  std::size_t allocations = 0;
  for (;; ++allocations) {
    const Ended ended = invoke(row.argv, environment, kCatalogue, allocations);
    if (!ended.ran_out) {
      EXPECT_EQ(ended.status, complete.status);
      EXPECT_EQ(without_elapsed_time(ended.out), without_elapsed_time(complete.out));
      break;
    }
    ASSERT_EQ(ended.status, 101) << "after " << allocations << " allocations";
    ASSERT_EQ(ended.err, kOutOfMemory) << "after " << allocations << " allocations";
    ASSERT_TRUE(without_elapsed_time(complete.out).starts_with(without_elapsed_time(ended.out)))
        << "after " << allocations << " allocations";
  }
  EXPECT_GT(allocations, 0u) << "the run allocates nothing at all?";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RunnerThreadOutOfMemory,
    ::testing::Values(SweepRow{"help", {"prog", "--help"}, {}},
                      SweepRow{"listing", {"prog", "--list"}, {}},
                      SweepRow{"run_coloured_from_a_description",
                               {"prog", "--bench", "--color", "always"},
                               {{"TERM", "xterm-256color"}}},
                      SweepRow{"run_junit",
                               {"prog", "-Zunstable-options", "--format", "junit", "--bench"},
                               {{"VESK_TEST_UNSTABLE", ""}}},
                      SweepRow{"bad_variable",
                               {"prog", "-Zunstable-options", "--report-time"},
                               {{"VESK_TEST_UNSTABLE", ""}, {"VESK_TEST_TIME_UNIT", "bad"}}},
                      SweepRow{"bad_option", {"prog", "--color", "sometimes"}, {}}),
    [](const ::testing::TestParamInfo<SweepRow>& info) { return std::string(info.param.name); });

TEST(CaseOutOfMemory, IsThatCasesFailure) {
  static const runner::CaseDescriptor kCatalogue[] = {
      test_case("runs_out_of_memory", runs_out_of_memory),
      test_case("stops_when_memory_ran_out", stops_when_memory_ran_out),
      test_case("passes", passes)};
  const Ended ended =
      invoke({"prog", "--test-threads", "1"}, RunnerEnvironment(), kCatalogue, std::nullopt);
  EXPECT_FALSE(ended.ran_out);
  EXPECT_EQ(ended.status, 101);
  EXPECT_EQ(ended.err, "");
  EXPECT_NE(ended.out.find("test runs_out_of_memory ... FAILED\n"), std::string::npos) << ended.out;
  EXPECT_NE(ended.out.find("test stops_when_memory_ran_out ... FAILED\n"), std::string::npos)
      << ended.out;
  EXPECT_NE(ended.out.find("test passes ... ok\n"), std::string::npos) << ended.out;
  EXPECT_NE(ended.out.find("test result: FAILED. 1 passed; 2 failed;"), std::string::npos)
      << ended.out;
}

}  // namespace
}  // namespace vesk::runner
