// Walks vesk's command table: every visible subcommand, option and flag is offered by each
// completion script and documented by the manual page and the Markdown reference; no hidden
// command and no alias is.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "expected_offers.hpp"
#include "grammar_names.hpp"
#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

std::string joined(const std::vector<std::string>& path, const std::string& last) {
  std::string line = title_of(path);
  return line + " " + last;
}

class CompletionCoverageTest : public ::testing::TestWithParam<Shell> {};

TEST_P(CompletionCoverageTest, OffersEveryVisibleNameAndNoHiddenOne) {
  const e2e::ScratchDirectory scripts;
  write_completion_scripts(scripts.path());
  const std::vector<VisibleCommand> commands = visible_commands();
  // Per command: its subcommand position (when it has one) and its options.
  std::vector<std::string> lines;
  for (const VisibleCommand& command : commands) {
    if (!command.subcommands.empty()) lines.push_back(joined(command.path, ""));
    lines.push_back(joined(command.path, "-"));
  }
  // The first letters of every hidden name and alias, where only visible names may be offered.
  for (const std::vector<std::string>& hidden : hidden_paths()) {
    std::vector<std::string> parent(hidden.begin(), hidden.end() - 1);
    lines.push_back(joined(parent, hidden.back().substr(0, 2)));
  }
  const std::vector<Offers> offers =
      shell_offers(GetParam(), scripts.path(), scripts.path(), lines);

  std::size_t line = 0;
  for (const VisibleCommand& command : commands) {
    SCOPED_TRACE(title_of(command.path));
    if (!command.subcommands.empty()) {
      EXPECT_EQ(offers[line++], command.subcommands);
    }
    for (const std::string& word : command.option_words) {
      EXPECT_TRUE(offers[line].contains(word)) << word;
    }
    ++line;
  }
  for (const std::vector<std::string>& hidden : hidden_paths()) {
    SCOPED_TRACE(title_of(hidden));
    EXPECT_FALSE(offers[line++].contains(hidden.back()));
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionCoverageTest, ::testing::ValuesIn(kShells),
                         [](const auto& info) {
                           std::string name = shell_name(info.param);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The sections of a page by title: the text from one heading to the next.
std::map<std::string, std::string> sections(const std::string& page, const std::regex& heading) {
  std::map<std::string, std::string> found;
  std::string* current = nullptr;
  std::stringstream lines(page);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_match(line, match, heading)) {
      current = &found[match[1]];
      continue;
    }
    if (current != nullptr) *current += line + "\n";
  }
  return found;
}

// The titles a page has must be the visible commands' and their `help`s, and each section must
// name every option word of its command.
void expect_documents_the_table(const std::map<std::string, std::string>& by_title) {
  std::set<std::string> expected;
  for (const VisibleCommand& command : visible_commands()) {
    if (!command.path.empty()) expected.insert(title_of(command.path));
    if (!command.subcommands.empty()) expected.insert(title_of(command.path) + " help");
  }
  std::set<std::string> titles;
  for (const auto& [title, text] : by_title) titles.insert(title);
  EXPECT_EQ(titles, expected);
  for (const VisibleCommand& command : visible_commands()) {
    if (command.path.empty()) continue;
    const auto section = by_title.find(title_of(command.path));
    if (section == by_title.end()) continue;
    for (const std::string& word : command.option_words) {
      EXPECT_NE(section->second.find(word), std::string::npos) << title_of(command.path) << word;
    }
    EXPECT_NE(section->second.find("--help"), std::string::npos) << title_of(command.path);
  }
}

TEST(ReferenceCoverageTest, MarkdownDocumentsEveryVisibleCommandAndOption) {
  const ProcessOutcome markdown = run_tool({"markdown"});
  ASSERT_EQ(markdown.exit_status, 0) << markdown.err;
  // "### vesk live start"; escapes of "_" are undone for the comparison.
  std::string page = std::regex_replace(markdown.out, std::regex(R"(\\_)"), "_");
  expect_documents_the_table(sections(page, std::regex("### (.*)")));
}

TEST(ReferenceCoverageTest, ManualPageDocumentsEveryVisibleCommandAndOption) {
  const ProcessOutcome man = run_tool({"man"});
  ASSERT_EQ(man.exit_status, 0) << man.err;
  // ".SS "live start"": the root's name is the page's; "\-" is roff's minus.
  std::string page = std::regex_replace(man.out, std::regex(R"(\\-)"), "-");
  page = std::regex_replace(page, std::regex(R"(\.SS ")"), ".SS \"vesk ");
  expect_documents_the_table(sections(page, std::regex(R"(\.SS "(.*)\")")));
}

}  // namespace
}  // namespace vesk::grammar_test
