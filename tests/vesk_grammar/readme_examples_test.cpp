// The JSON examples of vesk-grammar's README are what the tool prints for them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace vesk::grammar_test
