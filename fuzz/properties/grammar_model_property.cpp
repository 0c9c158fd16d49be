/*
 * Checks the grammar model's reader, writer and comparison against each other on arbitrary input.
 * A refused input only has its message checked; an accepted one is written, read back and
 * compared, then used for parsing and for a comparison with the built-in grammar. The first broken
 * property is returned and ends the check.
 */
#include "grammar_model_property.hpp"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "cli/grammar/vesk_command.hpp"
#include "grammar_diff.hpp"
#include "grammar_model.hpp"
#include "model_reading.hpp"
#include "tree_parse.hpp"
#include "witness_search.hpp"

namespace vesk::fuzz {

namespace {

// Enough lines to reach witnesses and the search of unexplained breaks, few enough to keep each
// input fast.
constexpr std::size_t kSearchLimit = 400;

bool one_printable_line(std::string_view text) {
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
  // count as a control character. Bytes from 0x80 up pass.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

void compare(const cli::engine::CommandTree& old_tree, const cli::engine::CommandTree& new_tree) {
  auto differences = grammar_tool::differences_between(old_tree.root(), new_tree.root());
  // The witnesses are not looked at; the search is run only to show that it completes.
  grammar_tool::find_witnesses(differences, old_tree, new_tree, kSearchLimit);
}

}  // namespace

std::optional<Violation> check_grammar_model(std::string_view input) {
  const grammar_tool::ModelReading reading = grammar_tool::model_from_text(input);
  if (const auto* error = std::get_if<grammar_tool::ModelError>(&reading)) {
    const std::string line = grammar_tool::describe(*error, "model.json");
    if (!one_printable_line(line))
      return Violation{"grammar_model.refusal_not_one_line", printable(line)};
    // Refusing an input is a valid outcome, and without a grammar there is nothing more to check.
    return std::nullopt;
  }
  const grammar_tool::LoadedGrammar& grammar = *std::get<0>(reading);
  const std::string document = grammar_tool::model_document(grammar.root());
  const grammar_tool::ModelReading again = grammar_tool::model_from_text(document);
  if (const auto* error = std::get_if<grammar_tool::ModelError>(&again)) {
    return Violation{"grammar_model.written_model_refused",
                     printable(grammar_tool::describe(*error, "written"))};
  }
  // The refusal test above must come first, as std::get throws when `again` holds the error.
  // Comparing the two written texts avoids comparing trees.
  if (grammar_tool::model_document(std::get<0>(again)->root()) != document) {
    return Violation{"grammar_model.written_model_not_stable", printable(document.substr(0, 400))};
  }
  if (!grammar_tool::differences_between(grammar.root(), grammar.root()).empty()) {
    return Violation{"grammar_model.differs_from_itself", printable(document.substr(0, 400))};
  }
  for (const auto& line : grammar_tool::probe_lines(grammar.root(), {})) {
    const std::vector<std::string_view> args(line.begin(), line.end());
    // No result is expected of a probe line; parsing it and forming its text just have to finish.
    static_cast<void>(grammar_tool::text_of(grammar_tool::parse_with(grammar.tree(), args)));
  }
  const cli::engine::CommandTree builtin(cli::grammar::kVesk);
  // Both directions are run because the old and the new tree play different parts in the
  // comparison.
  compare(builtin, grammar.tree());
  compare(grammar.tree(), builtin);
  return std::nullopt;
}

}  // namespace vesk::fuzz
