// vesk-parse and vesk-grammar under the limits a shell or a supervisor sets: a file-size limit on
// the file that standard output is redirected to, and an address space that runs out. Each run
// ends by exit with the documented status and one line on standard error, never by a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sanitizer_memory.hpp"
#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

using e2e::SpawnRequest;

constexpr const char* kPrlimit = "/usr/bin/prlimit";

struct ToolRow {
  const char* name;
  const char* program;
  std::vector<std::string> words;
  std::string failure_line;  // what standard error holds when the limit is met
};

void PrintTo(const ToolRow& row, std::ostream* out) {
  *out << row.name;
}

std::string row_name(const ::testing::TestParamInfo<ToolRow>& info) {
  return info.param.name;
}

// `program` with `words`, under prlimit's `limit` (e.g. "--as=4096000").
SpawnRequest limited(const std::string& limit, const char* program,
                     const std::vector<std::string>& words) {
  std::vector<std::string> arguments{kPrlimit, limit, program};
  arguments.insert(arguments.end(), words.begin(), words.end());
  return {.program = kPrlimit,
          .arguments = std::move(arguments),
          .environment = {"SOURCE_DATE_EPOCH=1700000000"}};
}

class FileSizeLimit : public ::testing::TestWithParam<ToolRow> {};

// A file-size limit is an output error like a full disk: what fits is written, then the message.
TEST_P(FileSizeLimit, IsAnOutputErrorNotASignal) {
  const e2e::ScratchDirectory scratch;
  const std::filesystem::path file = scratch.path() / "out";
  // The shell opens the file, as `tool ... > out` does, then becomes the limited tool.
  SpawnRequest request = limited("--fsize=1000", GetParam().program, GetParam().words);
  request.arguments.insert(request.arguments.begin(), {"sh", "-c", "exec \"$@\" > \"$OUT\"", "sh"});
  request.program = "/bin/sh";
  request.environment.push_back("OUT=" + file.string());
  const e2e::ProcessOutcome outcome = e2e::run_process(request);
  ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.signal;
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.err, GetParam().failure_line);
  EXPECT_EQ(std::filesystem::file_size(file), 1000u);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FileSizeLimit,
    ::testing::Values(ToolRow{"vesk_grammar_man",
                              VESK_GRAMMAR_PATH,
                              {"man"},
                              "vesk-grammar: cannot write the output: File too large\n"},
                      ToolRow{"vesk_parse_help",
                              VESK_PARSE_PATH,
                              {"--help"},
                              "vesk-parse: cannot write to standard output: File too large\n"}),
    row_name);

class AddressSpaceLimit : public ::testing::TestWithParam<ToolRow> {};

// Below some limit a tool cannot even start (the C library's start-up faults), which no program
// can help; so the smallest limit that runs `--version` before the same words (which then take
// the same room on the stack, and no more) is measured first. Limits a little above it run out
// at various points of the tool's work: every such run ends by exit, with the whole output and
// status 0, or with the one error line and status 1.
TEST_P(AddressSpaceLimit, EndsWithOneErrorLineOrTheWholeOutput) {
  if (e2e::kSanitizerReservesMemory) {
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit a small address-space limit, and "
                    "its allocator ends the process where memory runs out";
  }
  const auto as = [](std::size_t kibibytes) { return "--as=" + std::to_string(kibibytes * 1024); };
  std::vector<std::string> version_first = GetParam().words;
  version_first.insert(version_first.begin(), "--version");
  std::size_t starts = 1024;
  const auto runs_version = [&](std::size_t kibibytes) {
    const e2e::ProcessOutcome outcome =
        e2e::run_process(limited(as(kibibytes), GetParam().program, version_first));
    return outcome.exited && outcome.exit_status == 0;  // not even prlimit's exec refused
  };
  while (starts < 65536 && !runs_version(starts)) starts += 64;
  ASSERT_LT(starts, 65536u) << "the tool does not start even with 64 MiB";
  bool ran_out = false;
  bool ran_whole = false;
  for (std::size_t extra = 0; extra <= 8192; extra += 64) {
    SCOPED_TRACE("address space " + std::to_string(starts + extra) + " KiB");
    const e2e::ProcessOutcome outcome =
        e2e::run_process(limited(as(starts + extra), GetParam().program, GetParam().words));
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.signal << "; " << outcome.err;
    if (outcome.exit_status == 0) {
      ran_whole = true;
      EXPECT_EQ(outcome.err, "");
      EXPECT_NE(outcome.out, "");
      continue;
    }
    ran_out = true;
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.err, GetParam().failure_line);
  }
  EXPECT_TRUE(ran_out) << "memory never ran out: the limits are too large to test anything";
  EXPECT_TRUE(ran_whole) << "no run had memory enough";
}

// new-alarm's trailing list takes ten words of 120 000 bytes each: a record, once memory allows.
std::vector<std::string> alarm_with_long_words() {
  std::vector<std::string> words{"new-alarm", "me", "10m"};
  words.insert(words.end(), 10, std::string(120'000, 'a'));
  return words;
}

std::vector<std::string> json_parse_of(std::vector<std::string> words) {
  words.insert(words.begin(), {"parse", "--json", "--"});
  return words;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, AddressSpaceLimit,
    ::testing::Values(
        ToolRow{"vesk_parse", VESK_PARSE_PATH, alarm_with_long_words(),
                "vesk-parse: out of memory\n"},
        ToolRow{"vesk_grammar_parse_json", VESK_GRAMMAR_PATH,
                json_parse_of(alarm_with_long_words()), "vesk-grammar: out of memory\n"},
        ToolRow{"vesk_grammar_man", VESK_GRAMMAR_PATH, {"man"}, "vesk-grammar: out of memory\n"}),
    row_name);

}  // namespace
}  // namespace vesk::grammar_test
