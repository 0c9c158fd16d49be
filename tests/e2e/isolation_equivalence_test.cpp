// The cases each in a process of their own report what they report in the runner's process,
// in every format and with the options that shape a report, times aside.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "cli_parse_process.hpp"
#include "scenario.hpp"

namespace vesk::e2e {
namespace {

// Times are the one thing that differs: every decimal fraction is masked.
std::string without_times(const std::string& text) {
  static const std::regex fraction(R"([0-9]+\.[0-9]+)");
  return std::regex_replace(text, fraction, "T");
}

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ranges::sort(lines);
  return lines;
}

struct ReportRow {
  std::string name;
  std::vector<std::string> arguments;
  bool ordered = true;  // one worker: the same order; otherwise compared as sorted lines
};

void PrintTo(const ReportRow& row, std::ostream* out) {
  *out << row.name;
}

class IsolatedReport : public ::testing::TestWithParam<ReportRow> {};

// cli_parse started with `arguments`, its first item the executable's path: POSIX gives a
// program no path of its own executable, and the portable POSIX build starts the children of an
// isolated run through argv[0] (Linux's through /proc/self/exe, whatever argv[0] says).
SpawnRequest cli_parse_by_path(std::vector<std::string> arguments,
                               std::vector<std::string> environment) {
  SpawnRequest request = cli_parse(std::move(arguments), std::move(environment));
  if (VESK_PORTABLE_POSIX_BUILD) request.arguments.front() = request.program;
  return request;
}

TEST_P(IsolatedReport, IsTheInProcessReport) {
  const ReportRow& row = GetParam();
  const std::vector<std::string> environment{"VESK_TEST_UNSTABLE="};
  std::vector<std::string> isolated = row.arguments;
  isolated.push_back("--isolate");
  const ProcessOutcome in_process = run_process(cli_parse_by_path(row.arguments, environment));
  const ProcessOutcome apart = run_process(cli_parse_by_path(isolated, environment));
  ASSERT_TRUE(exited(in_process));
  ASSERT_TRUE(exited(apart));
  EXPECT_EQ(apart.exit_status, in_process.exit_status);
  EXPECT_EQ(apart.err, in_process.err);
  if (row.ordered) {
    EXPECT_EQ(without_times(apart.out), without_times(in_process.out));
  } else {
    EXPECT_EQ(sorted_lines(without_times(apart.out)), sorted_lines(without_times(in_process.out)));
  }
}

const std::vector<std::string> kOneWorker{"--test-threads", "1", "-Z", "unstable-options"};

std::vector<std::string> one_worker_and(std::vector<std::string> more) {
  more.insert(more.begin(), kOneWorker.begin(), kOneWorker.end());
  return more;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, IsolatedReport,
    ::testing::Values(ReportRow{"pretty", one_worker_and({})},
                      ReportRow{"terse", one_worker_and({"--format", "terse"})},
                      ReportRow{"json", one_worker_and({"--format", "json", "--report-time"})},
                      ReportRow{"junit", one_worker_and({"--format", "junit", "--report-time"})},
                      ReportRow{"show_output_json",
                                one_worker_and({"--format", "json", "--show-output"})},
                      ReportRow{"shuffled", one_worker_and({"--shuffle-seed", "7"})},
                      ReportRow{"filtered_and_skipped", one_worker_and({"live", "--skip", "stop"})},
                      ReportRow{"ensure_time", one_worker_and({"--ensure-time", "--report-time"})},
                      ReportRow{"fail_fast", one_worker_and({"--fail-fast"})},
                      ReportRow{"ignored_only", one_worker_and({"--ignored"})},
                      ReportRow{"bench_runs_nothing", one_worker_and({"--bench"})},
                      ReportRow{"several_workers", {"--test-threads", "4"}, false},
                      ReportRow{"several_workers_json",
                                {"--test-threads", "4", "-Zunstable-options", "--format", "json"},
                                false},
                      ReportRow{"no_capture", one_worker_and({"--no-capture"})},
                      ReportRow{"listing", {"--list"}}),
    [](const auto& info) { return info.param.name; });

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The files of the run are the run's, written by it as in the runner's process: the log file,
// the junit copy of a test engine, and the shard the engine asks for; the children touch none.
TEST(IsolatedRun, WritesTheRunsFilesAsInProcess) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("isolated_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> texts;
  for (const bool isolate : {false, true}) {
    const std::filesystem::path log = dir / "run.log";
    const std::filesystem::path xml = dir / "run.xml";
    std::vector<std::string> arguments{"--test-threads", "1", "--logfile", log.string()};
    if (isolate) arguments.push_back("--isolate");
    const ProcessOutcome outcome = run_process(cli_parse_by_path(
        arguments, {"XML_OUTPUT_FILE=" + xml.string(), "TEST_TOTAL_SHARDS=3", "TEST_SHARD_INDEX=1",
                    "TEST_PREMATURE_EXIT_FILE=" + (dir / "gone").string()}));
    ASSERT_TRUE(exited(outcome));
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    texts.push_back(without_times(outcome.out + read_file(log) + read_file(xml)));
  }
  EXPECT_EQ(texts[1], texts[0]);
  EXPECT_NE(texts[0].find("test result: ok. " + std::to_string(shard_size(3, 1)) + " passed"),
            std::string::npos)
      << texts[0];
  std::filesystem::remove_all(dir);
}

// Started by its bare name, as a shell finds it on PATH, an isolated run finds its own executable
// for its children, whatever the current directory holds.
TEST(IsolatedRun, FindsItsExecutableByTheNameItWasStartedBy) {
  const std::string directory = std::filesystem::path(VESK_CLI_PARSE_PATH).parent_path().string();
  const ProcessOutcome outcome =
      run_process(cli_parse({"--isolate", "--exact", "parse_list", "--test-threads", "1"},
                            {"PATH=/nonexistent/directory::" + directory}));
  ASSERT_TRUE(exited(outcome));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("test parse_list ... ok\n"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace vesk::e2e
