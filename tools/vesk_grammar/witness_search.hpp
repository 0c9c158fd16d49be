// Witnesses of breaking differences: command lines made from the old grammar that the old grammar
// accepts (a record, help or its version) and the new one refuses or reads otherwise, each checked
// by running both grammars. A difference for which no such line is found stays without a witness
// (suspected, not proven). Lines that break where no declared difference says so are reported too.
#pragma once

#include <vector>

#include "cli/engine/matcher.hpp"
#include "grammar_diff.hpp"

namespace vesk::grammar_tool {

// How far the search went: the command lines it ran through both grammars, and whether it
// stopped at its limit before it had tried every line it would have.
struct WitnessSearch {
  std::size_t lines_run = 0;
  bool stopped_at_limit = false;
};

// The most lines a search runs, so that a grammar of thousands of commands is compared in
// seconds; what lies beyond is reported as not searched.
inline constexpr std::size_t kMaxWitnessLines = 200000;

// Gives each breaking difference the first witness found for it, and adds a breaking difference
// (rule "reads-otherwise") for each old command where a line breaks that no difference found.
// Only commands on the path of a difference that is not cosmetic are searched so: a line of any
// other command passes through declarations that parse alike in both grammars.
WitnessSearch find_witnesses(std::vector<Difference>& differences,
                             cli::engine::CommandTree old_tree, cli::engine::CommandTree new_tree,
                             std::size_t max_lines = kMaxWitnessLines);

// The command lines that the search tries for the command at `names` of `root`, the program name
// first: the command with its required arguments, then with each argument given in every form
// with values of its type. Also what tests run both through vesk's records and through a model.
std::vector<std::vector<std::string>> probe_lines(const cli::engine::CommandSpec& root,
                                                  const std::vector<std::string>& names);

}  // namespace vesk::grammar_tool
