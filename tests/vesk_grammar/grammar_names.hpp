// The names of vesk's command table that users see, and those they must not: walked from the
// table itself for the coverage properties of the completions and the reference pages.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vesk::grammar_test {

struct VisibleCommand {
  std::vector<std::string> path;       // subcommand names below the root; empty for the root
  std::set<std::string> subcommands;   // its visible subcommands and the engine's help
  std::set<std::string> option_words;  // "--long" and "-s" of its options and flags
};

// Every visible command of vesk, depth first from the root.
std::vector<VisibleCommand> visible_commands();

// Every hidden command, as the path of names that reaches it, and every alias the same way.
std::vector<std::vector<std::string>> hidden_paths();

// "vesk live start": the root's name and the path.
std::string title_of(const std::vector<std::string>& path);

}  // namespace vesk::grammar_test
