// The witness search's limit: a comparison with more lines to try than the limit stops there and
// says so, and one within it does not.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "cli/grammar/vesk_command.hpp"
#include "diff_report.hpp"
#include "grammar_diff.hpp"
#include "grammar_model.hpp"
#include "model_reading.hpp"
#include "witness_search.hpp"

namespace vesk::grammar_test {
namespace {

// vesk's model with every "\"subcommands\": []" of a leaf command given a new subcommand "x":
// dozens of compatible differences, each of whose commands the search must try.
std::string model_with_new_leaf_commands() {
  std::string model = grammar_tool::model_document(cli::grammar::kVesk);
  const std::string leaf = "\"subcommands\": []";
  const std::string grown =
      R"("subcommands": [{"name": "x", "aliases": [], "about": "", "version": null, "hidden": false, "help_when_empty": false, "subcommand_required": false, "arguments": [], "subcommands": []}])";
  for (std::size_t at = model.find(leaf); at != std::string::npos; at = model.find(leaf, at)) {
    model.replace(at, leaf.size(), grown);
    at += grown.size();
  }
  return model;
}

TEST(WitnessSearchTest, StopsAtItsLimitAndSaysSo) {
  const auto old_reading =
      grammar_tool::model_from_text(grammar_tool::model_document(cli::grammar::kVesk));
  const auto new_reading = grammar_tool::model_from_text(model_with_new_leaf_commands());
  ASSERT_EQ(new_reading.index(), 0u) << std::get<1>(new_reading).what;
  const auto& old_grammar = *std::get<0>(old_reading);
  const auto& new_grammar = *std::get<0>(new_reading);

  auto differences = grammar_tool::differences_between(old_grammar.root(), new_grammar.root());
  ASSERT_GT(differences.size(), 20u);
  const auto whole =
      grammar_tool::find_witnesses(differences, old_grammar.tree(), new_grammar.tree());
  EXPECT_FALSE(whole.stopped_at_limit);
  EXPECT_GT(whole.lines_run, 40u);

  auto limited = grammar_tool::differences_between(old_grammar.root(), new_grammar.root());
  const auto search =
      grammar_tool::find_witnesses(limited, old_grammar.tree(), new_grammar.tree(), 20);
  EXPECT_TRUE(search.stopped_at_limit);
  EXPECT_EQ(search.lines_run, 20u);
  grammar_tool::DiffReport report{.old_name = "old",
                                  .new_name = "new",
                                  .differences = limited,
                                  .stale = {},
                                  .lines_run = search.lines_run,
                                  .search_stopped = search.stopped_at_limit};
  EXPECT_NE(grammar_tool::text_report(report).find("The witness search stopped at its limit"),
            std::string::npos);
  EXPECT_NE(grammar_tool::json_report(report).find("\"search_stopped_at_limit\": true"),
            std::string::npos);
}

}  // namespace
}  // namespace vesk::grammar_test
