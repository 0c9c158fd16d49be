// The runner under a test engine's variables (sharding, status file, junit file, premature-exit
// file), started as Bazel starts a test: the report, the files and the status, whole.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace fs = std::filesystem;

ProcessOutcome run_cli_parse(std::vector<std::string> arguments,
                             std::vector<std::string> environment) {
  arguments.insert(arguments.begin(), kProgramName);
  return run_process({.program = VESK_CLI_PARSE_PATH,
                      .arguments = std::move(arguments),
                      .environment = std::move(environment)});
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> files_in(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> listed_cases(const std::vector<std::string>& arguments) {
  std::vector<std::string> list = {"--list", "-q"};
  list.insert(list.end(), arguments.begin(), arguments.end());
  const ProcessOutcome listing = run_cli_parse(list, {});
  std::vector<std::string> names;
  std::istringstream lines(listing.out);
  for (std::string line; std::getline(lines, line);)
    names.push_back(line.substr(0, line.find(':')));
  return names;
}

std::string summary(std::size_t passed, std::size_t filtered_out) {
  return "test result: ok. " + std::to_string(passed) +
         " passed; 0 failed; 0 ignored; 0 measured; " + std::to_string(filtered_out) +
         " filtered out;";
}

struct ShardingRow {
  std::string name;
  std::vector<std::string> arguments;  // the selection that is split
  std::size_t count;
};

void PrintTo(const ShardingRow& row, std::ostream* out) {
  *out << row.name;
}

class Sharding : public ::testing::TestWithParam<ShardingRow> {};

// Each shard runs every count-th case of the selection from its index on, counts the others as
// filtered out, and touches the status file; together the shards run each case exactly once.
TEST_P(Sharding, ShardsTogetherRunEverySelectedCaseOnce) {
  const ShardingRow& row = GetParam();
  const std::vector<std::string> selected = listed_cases(row.arguments);
  ASSERT_FALSE(selected.empty());
  std::vector<std::string> union_of_shards;
  for (std::size_t index = 0; index < row.count; ++index) {
    const ScratchDirectory scratch;
    const fs::path status = scratch.path() / "shard_status";
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.end(), {"--test-threads", "1"});
    const ProcessOutcome run =
        run_cli_parse(arguments, {"TEST_TOTAL_SHARDS=" + std::to_string(row.count),
                                  "TEST_SHARD_INDEX=" + std::to_string(index),
                                  "TEST_SHARD_STATUS_FILE=" + status.string()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(status)) << "shard " << index;

    std::vector<std::string> expected;
    for (std::size_t position = index; position < selected.size(); position += row.count) {
      expected.push_back(selected[position]);
    }
    const std::vector<std::string> ran = passed_case_names(run.out);
    EXPECT_EQ(ran, expected) << "shard " << index;
    EXPECT_NE(run.out.find("\nrunning " + std::to_string(expected.size()) + " test"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(summary(expected.size(), catalogue_size() - expected.size())),
              std::string::npos)
        << run.out;
    union_of_shards.insert(union_of_shards.end(), ran.begin(), ran.end());
  }
  std::vector<std::string> sorted_selection = selected;
  std::sort(sorted_selection.begin(), sorted_selection.end());
  std::sort(union_of_shards.begin(), union_of_shards.end());
  EXPECT_EQ(union_of_shards, sorted_selection);
}

INSTANTIATE_TEST_SUITE_P(
    Executable, Sharding,
    ::testing::Values(ShardingRow{"whole_catalogue_in_four", {}, 4},
                      ShardingRow{"filtered_selection_in_two", {"parse_live"}, 2},
                      ShardingRow{"skipped_cases_never_reach_a_shard", {"--skip", "live"}, 3},
                      ShardingRow{"more_shards_than_cases", {"--exact", "parse_ring"}, 3}),
    [](const ::testing::TestParamInfo<ShardingRow>& info) { return info.param.name; });

TEST(Sharding, ListingsAreNotShardedNorCheckNorTouchAnything) {
  const ScratchDirectory scratch;
  const ProcessOutcome listing =
      run_cli_parse({"--list"}, {"TEST_TOTAL_SHARDS=4", "TEST_SHARD_INDEX=9",
                                 "TEST_SHARD_STATUS_FILE=" + (scratch.path() / "status").string()});
  EXPECT_EQ(listing.exit_status, 0) << listing.err;
  EXPECT_NE(listing.out.find("\n" + std::to_string(catalogue_size()) + " tests, 0 benchmarks\n"),
            std::string::npos)
      << listing.out;
  EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{});
}

struct RefusalRow {
  std::string name;
  std::vector<std::string> environment;     // "{tmp}" stands for a fresh directory
  std::string error;                        // standard error, whole; "{tmp}" as above
  std::vector<std::string> arguments = {};  // "{tmp}" as above
};

void PrintTo(const RefusalRow& row, std::ostream* out) {
  *out << row.name;
}

std::string with_tmp(std::string text, const fs::path& tmp) {
  for (std::size_t at = text.find("{tmp}"); at != std::string::npos; at = text.find("{tmp}")) {
    text.replace(at, 5, tmp.string());
  }
  return text;
}

class Refusal : public ::testing::TestWithParam<RefusalRow> {};

// A bad request of the engine ends the process with one error line and status 101 before
// anything reaches standard output, and leaves no premature-exit file behind.
TEST_P(Refusal, OneErrorLineStatus101AndNothingOnStandardOutput) {
  const ScratchDirectory scratch;
  std::vector<std::string> environment = {"TEST_PREMATURE_EXIT_FILE=" +
                                          (scratch.path() / "premature").string()};
  for (const std::string& item : GetParam().environment) {
    environment.push_back(with_tmp(item, scratch.path()));
  }
  std::vector<std::string> arguments;
  for (const std::string& item : GetParam().arguments) {
    arguments.push_back(with_tmp(item, scratch.path()));
  }
  const ProcessOutcome run = run_cli_parse(arguments, environment);
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, with_tmp(GetParam().error, scratch.path()));
  EXPECT_FALSE(fs::exists(scratch.path() / "premature"));
}

INSTANTIATE_TEST_SUITE_P(
    Executable, Refusal,
    ::testing::Values(
        RefusalRow{"count_not_a_number",
                   {"TEST_TOTAL_SHARDS=x", "TEST_SHARD_INDEX=0"},
                   "error: the variable TEST_TOTAL_SHARDS holds `x`, but it should be a positive "
                   "integer (invalid digit found in string)\n"},
        RefusalRow{"count_zero",
                   {"TEST_TOTAL_SHARDS=0", "TEST_SHARD_INDEX=0"},
                   "error: the variable TEST_TOTAL_SHARDS holds `0`, but it should be a positive "
                   "integer\n"},
        RefusalRow{"index_not_below_count",
                   {"TEST_TOTAL_SHARDS=4", "TEST_SHARD_INDEX=4"},
                   "error: the variable TEST_SHARD_INDEX holds `4`, but it should be below the "
                   "value of TEST_TOTAL_SHARDS (4)\n"},
        RefusalRow{"index_alone",
                   {"TEST_SHARD_INDEX=0"},
                   "error: the variable TEST_SHARD_INDEX is set but TEST_TOTAL_SHARDS is not; an "
                   "engine that shards a run sets both\n"},
        RefusalRow{"status_file_in_missing_directory",
                   {"TEST_TOTAL_SHARDS=2", "TEST_SHARD_INDEX=1",
                    "TEST_SHARD_STATUS_FILE={tmp}/missing/status"},
                   "error: cannot write the file that TEST_SHARD_STATUS_FILE names "
                   "({tmp}/missing/status): not found (os error 2): No such file or directory\n"},
        // A value that is not UTF-8 is a bad value, not an unset variable; a C1 control is
        // shown escaped.
        RefusalRow{"shard_values_not_utf8",
                   {"TEST_TOTAL_SHARDS=\xff", "TEST_SHARD_INDEX=\xff"},
                   "error: the variable TEST_TOTAL_SHARDS holds `\uFFFD`, but it should be a "
                   "positive integer (invalid digit found in string)\n"},
        RefusalRow{"index_with_a_c1_control",
                   {"TEST_TOTAL_SHARDS=4",
                    "TEST_SHARD_INDEX=\xc2\x9b"
                    "2J"},
                   "error: the variable TEST_SHARD_INDEX holds `\\u{9b}2J`, but it should be a "
                   "number (invalid digit found in string)\n"},
        // A path is bytes: used, and shown with U+FFFD for what a terminal cannot show.
        RefusalRow{"status_file_path_not_utf8",
                   {"TEST_SHARD_STATUS_FILE={tmp}/d\xe9/status"},
                   "error: cannot write the file that TEST_SHARD_STATUS_FILE names "
                   "({tmp}/d\uFFFD/status): not found (os error 2): No such file or directory\n"},
        RefusalRow{"xml_file_a_directory",
                   {"XML_OUTPUT_FILE={tmp}"},
                   "error: cannot write the file that XML_OUTPUT_FILE names ({tmp}): is a "
                   "directory (os error 21): Is a directory\n"},
        // Two names of one file: one would replace, empty or remove what the other holds.
        RefusalRow{"xml_file_is_the_marker",
                   {"XML_OUTPUT_FILE={tmp}/premature"},
                   "error: XML_OUTPUT_FILE ({tmp}/premature) and TEST_PREMATURE_EXIT_FILE "
                   "({tmp}/premature) name the same file; each needs a file of its own\n"},
        RefusalRow{"status_file_is_the_marker_spelt_otherwise",
                   {"TEST_SHARD_STATUS_FILE={tmp}/./premature"},
                   "error: TEST_PREMATURE_EXIT_FILE ({tmp}/premature) and TEST_SHARD_STATUS_FILE "
                   "({tmp}/./premature) name the same file; each needs a file of its own\n"},
        RefusalRow{"log_file_is_the_xml_file",
                   {"XML_OUTPUT_FILE={tmp}/run.log"},
                   "warning: `--logfile` is deprecated"
                   "error: XML_OUTPUT_FILE ({tmp}/run.log) and --logfile ({tmp}/run.log) name the "
                   "same file; each needs a file of its own\n",
                   {"--logfile", "{tmp}/run.log"}}),
    [](const ::testing::TestParamInfo<RefusalRow>& info) { return info.param.name; });

TEST(PrematureExitFile, UnwritableIsRefusedBeforeAnyOutput) {
  const ScratchDirectory scratch;
  const std::string marker = (scratch.path() / "missing" / "premature").string();
  const ProcessOutcome run = run_cli_parse({"--list"}, {"TEST_PREMATURE_EXIT_FILE=" + marker});
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: cannot write the file that TEST_PREMATURE_EXIT_FILE names (" + marker +
                         "): not found (os error 2): No such file or directory\n");
}

TEST(PrematureExitFile, IsGoneAfterAPassingAndAFailingEnd) {
  const ScratchDirectory scratch;
  const std::string marker = "TEST_PREMATURE_EXIT_FILE=" + (scratch.path() / "premature").string();
  const ProcessOutcome passing = run_cli_parse({"-q"}, {marker});
  EXPECT_EQ(passing.exit_status, 0) << passing.err;
  // A bad worker count ends the run as an internal failure: still an orderly end.
  const ProcessOutcome failing = run_cli_parse({"-q"}, {marker, "VESK_TEST_THREADS=abc"});
  EXPECT_EQ(failing.exit_status, 101);
  EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{});
}

const std::string kUnstable = "VESK_TEST_UNSTABLE=";

// The file holds the very document that the junit format prints, while the console keeps the
// format it was given; nothing but the file is left in its directory.
TEST(XmlOutputFile, HoldsTheJunitDocumentWhateverTheConsoleFormat) {
  const ScratchDirectory scratch;
  const fs::path xml = scratch.path() / "test.xml";
  const ProcessOutcome junit = run_cli_parse(
      {"--format", "junit", "-Z", "unstable-options", "--test-threads", "1"}, {kUnstable});
  ASSERT_EQ(junit.exit_status, 0) << junit.err;
  for (const char* format : {"pretty", "terse"}) {
    const ProcessOutcome run = run_cli_parse({"--format", format, "--test-threads", "1"},
                                             {"XML_OUTPUT_FILE=" + xml.string()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out.find("<?xml"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(summary(catalogue_size(), 0)), std::string::npos) << run.out;
    EXPECT_EQ(contents(xml), junit.out) << format;
    EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{"test.xml"});
  }
}

TEST(XmlOutputFile, OfAShardHoldsOnlyThatShardsCases) {
  const ScratchDirectory scratch;
  const fs::path xml = scratch.path() / "test.xml";
  const ProcessOutcome run = run_cli_parse(
      {"-q"}, {"XML_OUTPUT_FILE=" + xml.string(), "TEST_TOTAL_SHARDS=4", "TEST_SHARD_INDEX=3"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string document = contents(xml);
  const std::size_t shard_cases = shard_size(4, 3);
  EXPECT_NE(
      document.find("failures=\"0\" tests=\"" + std::to_string(shard_cases) + "\" skipped=\"0\""),
      std::string::npos)
      << document;
  const std::regex testcase("<testcase ");
  EXPECT_EQ(std::distance(std::sregex_iterator(document.begin(), document.end(), testcase),
                          std::sregex_iterator()),
            static_cast<std::ptrdiff_t>(shard_cases));
}

// Relative paths of one file that does not exist yet, one with a directory part and one without,
// are one file: refused before the run, and neither is written.
TEST(EngineVariables, RelativeNamesOfOneNewFileAreRefused) {
  const ScratchDirectory scratch;
  const ProcessOutcome run = run_process(
      {.program = "/bin/sh",
       .arguments = {"sh", "-c", "cd \"$1\" && exec \"$0\" --logfile ./out.xml parse_ring",
                     VESK_CLI_PARSE_PATH, scratch.path().string()},
       .environment = {"XML_OUTPUT_FILE=out.xml"}});
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "warning: `--logfile` is deprecated"
            "error: XML_OUTPUT_FILE (out.xml) and --logfile (./out.xml) name the same file; each "
            "needs a file of its own\n");
  EXPECT_FALSE(fs::exists(scratch.path() / "out.xml"));
}

// The temporary is made in the file's own directory, also when that directory is a file system
// of its own (a mount point such as /dev/shm): a rename across file systems would fail.
TEST(XmlOutputFile, IsReplacedWithinItsOwnFileSystem) {
  const fs::path mount("/dev/shm");
  if (!fs::is_directory(mount) || ::access(mount.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no writable /dev/shm here";
  }
  const fs::path xml = mount / ("cli_parse_" + std::to_string(::getpid()) + ".xml");
  const ProcessOutcome run = run_cli_parse({"-q"}, {"XML_OUTPUT_FILE=" + xml.string()});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(xml));
  fs::remove(xml);
}

// The run is no listing, and the error names the variable and the path, as the engine's other
// file errors do.
TEST(XmlOutputFile, ThatCannotBeWrittenIsAnErrorNamingItAfterTheConsoleReport) {
  const ScratchDirectory scratch;
  const std::string path = (scratch.path() / "missing" / "test.xml").string();
  const ProcessOutcome run = run_cli_parse({"-q"}, {"XML_OUTPUT_FILE=" + path});
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_NE(run.out.find(summary(catalogue_size(), 0)), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "error: cannot write the file that XML_OUTPUT_FILE names (" + path +
                         "): not found (os error 2): No such file or directory\n");
}

// A marker that is a hard link of an engine file is that file: refused, and the file keeps its
// content and both its names.
TEST(PrematureExitFile, ThatIsAHardLinkOfTheStatusFileIsRefused) {
  const ScratchDirectory scratch;
  const fs::path status = scratch.path() / "status";
  std::ofstream(status) << "keep";
  fs::create_hard_link(status, scratch.path() / "marker");
  const ProcessOutcome run =
      run_cli_parse({"-q"}, {"TEST_PREMATURE_EXIT_FILE=" + (scratch.path() / "marker").string(),
                             "TEST_SHARD_STATUS_FILE=" + status.string()});
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("name the same file"), std::string::npos) << run.err;
  EXPECT_EQ(contents(status), "keep");
  EXPECT_EQ(files_in(scratch.path()), (std::vector<std::string>{"marker", "status"}));
}

// The marker is removed at the end: were it standard output's file, the report would go with it.
TEST(PrematureExitFile, ThatIsStandardOutputsFileIsRefused) {
  const ScratchDirectory scratch;
  const fs::path out = scratch.path() / "out.txt";
  std::ofstream(out) << "earlier\n";
  const ProcessOutcome run =
      run_process({.program = VESK_CLI_PARSE_PATH,
                   .arguments = {kProgramName, "-q"},
                   .environment = {"TEST_PREMATURE_EXIT_FILE=" + out.string()},
                   .stdout_setup = StdoutSetup::AppendToFile,
                   .stdout_file = out.string()});
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.err, "error: cannot write the file that TEST_PREMATURE_EXIT_FILE names (" +
                         out.string() + "): already exists (os error 17): File exists\n");
  EXPECT_EQ(contents(out), "earlier\n");
}

// A path that is not UTF-8 is used as it is.
TEST(EngineVariables, PathsThatAreNotUtf8AreUsed) {
  const ScratchDirectory scratch;
  const fs::path directory = scratch.path() / "d\xe9";
  fs::create_directory(directory);
  const ProcessOutcome run =
      run_cli_parse({"-q"}, {"XML_OUTPUT_FILE=" + (directory / "test.xml").string(),
                             "TEST_SHARD_STATUS_FILE=" + (directory / "status").string(),
                             "TEST_PREMATURE_EXIT_FILE=" + (directory / "marker").string()});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(files_in(directory), (std::vector<std::string>{"status", "test.xml"}));
  EXPECT_NE(
      contents(directory / "test.xml").find("tests=\"" + std::to_string(catalogue_size()) + "\""),
      std::string::npos);
}

struct PlantRow {
  std::string name;
  std::string plant;  // a shell command that plants something at the name "$1"
};

void PrintTo(const PlantRow& row, std::ostream* out) {
  *out << row.name;
}

class PlantedTemporary : public ::testing::TestWithParam<PlantRow> {};

// Whoever starts the runner knows its process id, and so a temporary name made of the target's
// name and that id: whatever is planted there is never opened, written or waited for.
TEST_P(PlantedTemporary, NeverHangsNorWritesThroughIt) {
  const ScratchDirectory scratch;
  const fs::path xml = scratch.path() / "test.xml";
  std::ofstream(scratch.path() / "victim") << "keep";
  const std::string script = GetParam().plant + " \"$XML_OUTPUT_FILE.$$.tmp\" && exec \"$0\" -q";
  const ProcessOutcome run =
      run_process({.program = "/bin/sh",
                   .arguments = {"sh", "-c", script, VESK_CLI_PARSE_PATH},
                   .environment = {"PATH=/usr/bin:/bin", "XML_OUTPUT_FILE=" + xml.string()}});
  ASSERT_FALSE(run.timed_out) << "hung";
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(contents(scratch.path() / "victim"), "keep");
  EXPECT_NE(contents(xml).find("tests=\"" + std::to_string(catalogue_size()) + "\""),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Executable, PlantedTemporary,
    ::testing::Values(PlantRow{"named_pipe", "mkfifo"},
                      PlantRow{"hard_link", "ln \"$(dirname \"$XML_OUTPUT_FILE\")/victim\""},
                      PlantRow{"symbolic_link",
                               "ln -s \"$(dirname \"$XML_OUTPUT_FILE\")/victim\""}),
    [](const ::testing::TestParamInfo<PlantRow>& info) { return info.param.name; });

// Standard output appended to a log (`>> ci.log`) and the junit file naming that log: the
// document follows the console report, and what the log held stays.
TEST(XmlOutputFile, NamingStandardOutputsFileIsWrittenAfterTheReport) {
  const ScratchDirectory scratch;
  const fs::path log = scratch.path() / "ci.log";
  for (const std::string& named : {std::string("/dev/stdout"), log.string()}) {
    std::ofstream(log) << "earlier\n";
    const ProcessOutcome run = run_process({.program = VESK_CLI_PARSE_PATH,
                                            .arguments = {kProgramName, "-q"},
                                            .environment = {"XML_OUTPUT_FILE=" + named},
                                            .stdout_setup = StdoutSetup::AppendToFile,
                                            .stdout_file = log.string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string text = contents(log);
    const std::size_t report = text.find(summary(catalogue_size(), 0));
    const std::size_t document = text.find("<?xml");
    EXPECT_EQ(text.rfind("earlier\n", 0), 0u) << named << ":\n" << text;
    EXPECT_NE(report, std::string::npos) << named << ":\n" << text;
    EXPECT_TRUE(document != std::string::npos && document > report) << named << ":\n" << text;
    EXPECT_TRUE(text.ends_with("</testsuites>\n")) << named << ":\n" << text;
    EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{"ci.log"});
  }
}

struct FileSizeRow {
  std::string name;
  bool xml_file;        // the junit file is written, standard output is a pipe
  bool stdout_to_file;  // standard output is appended to a file
};

void PrintTo(const FileSizeRow& row, std::ostream* out) {
  *out << row.name;
}

class FileSizeLimit : public ::testing::TestWithParam<FileSizeRow> {};

// A file-size limit is an output error like a full disk: one error line and status 101, not a
// SIGXFSZ death, and no temporary left behind.
TEST_P(FileSizeLimit, IsAnOutputErrorAndLeavesNothingBehind) {
  const ScratchDirectory scratch;
  const fs::path files = scratch.path() / "files";
  fs::create_directory(files);
  SpawnRequest request{
      .program = VESK_CLI_PARSE_PATH, .arguments = {kProgramName}, .file_size_limit = 1000};
  if (GetParam().xml_file) {
    request.environment.push_back("XML_OUTPUT_FILE=" + (files / "test.xml").string());
  }
  if (GetParam().stdout_to_file) {
    request.stdout_setup = StdoutSetup::AppendToFile;
    request.stdout_file = (scratch.path() / "out.txt").string();
  }
  const ProcessOutcome run = run_process(request);
  ASSERT_TRUE(run.exited) << "signal " << run.signal << "; " << run.err;
  EXPECT_EQ(run.exit_status, 101);
  const std::string cause = "file too large (os error 27): File too large\n";
  EXPECT_EQ(run.err, GetParam().xml_file
                         ? "error: cannot write the file that XML_OUTPUT_FILE names (" +
                               (files / "test.xml").string() + "): " + cause
                         : "error: io error when listing tests: " + cause);
  EXPECT_EQ(files_in(files), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Executable, FileSizeLimit,
                         ::testing::Values(FileSizeRow{"xml_file", true, false},
                                           FileSizeRow{"standard_output", false, true}),
                         [](const ::testing::TestParamInfo<FileSizeRow>& info) {
                           return info.param.name;
                         });

TEST(EngineVariables, SetToTheEmptyTextAsPathsChangeNothing) {
  const ProcessOutcome plain = run_cli_parse({"--list"}, {});
  const ProcessOutcome empty = run_cli_parse(
      {"--list"}, {"XML_OUTPUT_FILE=", "TEST_PREMATURE_EXIT_FILE=", "TEST_SHARD_STATUS_FILE="});
  EXPECT_EQ(empty.exit_status, 0) << empty.err;
  EXPECT_EQ(empty.out, plain.out);
  EXPECT_EQ(empty.err, "");
}

}  // namespace
}  // namespace vesk::e2e
