/*
 * Sorts the names in the kVesk table into the commands users see and the paths they must not be
 * offered. walk recurses through the visible subcommands and fills both lists in table order;
 * visible_commands and hidden_paths each repeat the walk and return one list. title_of turns such
 * a path into the title a command goes by.
 */
#include "grammar_names.hpp"

#include "cli/engine/values.hpp"
#include "cli/grammar/vesk_command.hpp"
#include "expected_offers.hpp"

namespace vesk::grammar_test {

namespace {

using cli::engine::ArgSpec;
using cli::engine::CommandSpec;

void walk(const CommandSpec& command, std::vector<std::string> path,
          std::vector<VisibleCommand>& visible, std::vector<std::vector<std::string>>& hidden) {
  VisibleCommand entry{path, subcommands_of(command), {}};
  for (const ArgSpec& arg : command.args) {
    if (!arg.is_named()) continue;
    entry.option_words.insert("--" + cli::engine::long_name(arg.id));
    if (arg.short_name != 0) entry.option_words.insert(std::string{'-', arg.short_name});
  }
  visible.push_back(entry);
  for (const CommandSpec& sub : command.subcommands) {
    std::vector<std::string> sub_path = path;
    sub_path.emplace_back(sub.name);
    // An alias is listed as hidden even when its command is visible: only the command's own name
    // may be offered.
    for (std::string_view alias : sub.aliases) {
      std::vector<std::string> alias_path = path;
      alias_path.emplace_back(alias);
      hidden.push_back(alias_path);
    }
    // The walk stops at a hidden command, so commands below it appear in neither list.
    if (sub.hidden) {
      hidden.push_back(sub_path);
    } else {
      walk(sub, sub_path, visible, hidden);
    }
  }
}

struct Names {
  std::vector<VisibleCommand> visible;
  std::vector<std::vector<std::string>> hidden;
};

Names names() {
  Names names;
  walk(cli::grammar::kVesk, {}, names.visible, names.hidden);
  return names;
}

}  // namespace

std::vector<VisibleCommand> visible_commands() {
  return names().visible;
}

std::vector<std::vector<std::string>> hidden_paths() {
  return names().hidden;
}

std::string title_of(const std::vector<std::string>& path) {
  std::string title(cli::grammar::kVesk.name);
  for (const std::string& name : path) title += " " + name;
  return title;
}

}  // namespace vesk::grammar_test
