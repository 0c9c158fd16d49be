// The JSON examples of vesk-grammar's README are what the tool prints for them, and so is the
// compatibility report of the project's README.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

constexpr std::string_view kPrompt = "$ vesk-grammar ";

// The words of an example's command line: split at blanks, with bash's $'\xff' written as the
// byte itself.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::stringstream in{std::string(line)};
  std::string word;
  while (in >> word) {
    for (std::size_t at = word.find("$'\\xff'"); at != std::string::npos;
         at = word.find("$'\\xff'")) {
      word.replace(at, 7, "\xff");
    }
    words.push_back(word);
  }
  return words;
}

TEST(ReadmeExamplesTest, EveryJsonExampleIsWhatTheToolPrints) {
  std::ifstream readme(VESK_GRAMMAR_README);
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) lines.push_back(line);
  int examples = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with(kPrompt)) continue;
    ++examples;
    const ProcessOutcome outcome = run_tool(words_of(lines[i].substr(kPrompt.size())));
    EXPECT_EQ(outcome.out, lines[i + 1] + "\n") << lines[i];
  }
  EXPECT_GE(examples, 6);
}

// The text of `file` between the line `from` and the next line that begins with `end`.
std::string section_of(const std::string& file, std::string_view from, std::string_view end) {
  std::ifstream in(file);
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (inside && line.starts_with(end)) break;
    if (inside) text += line + "\n";
    if (line == from) inside = true;
  }
  return text;
}

TEST(ReadmeExamplesTest, TheCompatibilityReportIsWhatDiffPrints) {
  const std::string section = section_of(VESK_README, "## Checking compatibility", "## ");
  const std::string jq_start = "jq -L tests/vesk_grammar/compatibility '";
  const std::size_t jq = section.find(jq_start);
  ASSERT_NE(jq, std::string::npos);
  const std::size_t filter_begin = jq + jq_start.size();
  const std::size_t filter_end = section.find("' docs/models/vesk-1.10.21.json > new.json\n", jq);
  ASSERT_NE(filter_end, std::string::npos);
  const std::size_t report_begin = section.find("```text\n") + 8;
  const std::string report =
      section.substr(report_begin, section.find("```\n", report_begin) - report_begin);

  e2e::ScratchDirectory work;
  const ProcessOutcome edited =
      run_program({"jq", "-L", VESK_COMPATIBILITY_DIR,
                   section.substr(filter_begin, filter_end - filter_begin), VESK_COMMITTED_MODEL},
                  work.path());
  ASSERT_EQ(edited.exit_status, 0) << edited.err;
  const auto new_model = work.path() / "new.json";
  write_file(new_model, edited.out);
  const ProcessOutcome diff = run_tool({"diff", VESK_COMMITTED_MODEL, new_model.string()});
  EXPECT_EQ(diff.exit_status, 1);
  // The README names the files as a command in the project's directory does.
  std::string out = diff.out;
  const std::string first_line = out.substr(0, out.find('\n'));
  out.replace(0, first_line.size(), "Comparing docs/models/vesk-1.10.21.json with new.json");
  EXPECT_EQ(out, report);
}

}  // namespace
}  // namespace vesk::grammar_test
