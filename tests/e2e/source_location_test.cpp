// A failure report names the location of the failing check relative to the project root, so the
// executable carries no path of the machine that built it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "child_process.hpp"
#include "scenario.hpp"

namespace vesk::e2e {
namespace {

TEST(SourceLocation, OfAnInternalFailureIsRelativeToTheProjectRoot) {
  const ProcessOutcome run = run_process({.program = VESK_CLI_PARSE_PATH,
                                          .arguments = {kProgramName},
                                          .environment = {"VESK_TEST_THREADS=abc"}});
  ASSERT_EQ(run.exit_status, 101) << run.err;
  std::smatch match;
  const std::regex location(
      "^internal failure in thread 'main' \\(([^():\n]+):[0-9]+:[0-9]+\\):\n");
  ASSERT_TRUE(std::regex_search(run.err, match, location)) << run.err;
  const std::filesystem::path file = match[1].str();
  EXPECT_TRUE(file.is_relative()) << file;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VESK_SOURCE_DIR) / file))
      << file;
}

}  // namespace
}  // namespace vesk::e2e
