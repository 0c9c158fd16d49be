// The differences between two grammars, each classified by what it does to command lines that the
// old grammar accepted: breaking (such a line is refused now, or read otherwise), compatible
// (every such line means what it meant) or cosmetic (nothing about parsing moves). Every breaking
// difference is then tried on command lines made from the old grammar and run through both
// (witness_search.hpp); the classification itself comes from the declarations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/engine/command_spec.hpp"

namespace vesk::grammar_tool {

enum class Impact : std::uint8_t { Breaking, Compatible, Cosmetic };

std::string_view impact_name(Impact impact);

// A command line that shows a break: the old grammar accepts it (a record, help or the version),
// the new one refuses it or reads it otherwise. Both outcomes as the parse shows them.
struct Witness {
  std::vector<std::string> words;  // the program name first
  std::string old_outcome;
  std::string new_outcome;
};

struct Difference {
  Impact impact = Impact::Cosmetic;
  std::string rule = {};      // "argument-removed"
  std::string path = {};      // "live start --period"; the root's own settings under its name
  std::string sentence = {};  // one sentence that says what changed and what it does
  // Where a witness is looked for: the old command's names from below the root, and the old
  // argument concerned (or none for the command itself).
  std::vector<std::string> command_path = {};
  std::string argument = {};        // the old argument's identifier, when one is concerned
  std::string other_argument = {};  // the second argument of a conflict
  std::optional<Witness> witness = {};
  std::string accepted_reason = {};  // set when the accept list names the difference
};

// Every difference from `old_root` to `new_root`, depth first in the old grammar's order, the
// added commands and arguments where they would stand.
std::vector<Difference> differences_between(const cli::engine::CommandSpec& old_root,
                                            const cli::engine::CommandSpec& new_root);

}  // namespace vesk::grammar_tool
