/*
 * Turns the nested command table into flat lists that a generator can print in order. commands_of
 * walks the tree and gives each command its path from the root; the other functions take one
 * command and list its subcommands, options, positionals or names. The engine's own help and
 * version entries are appended to what the table declares. No state is kept between calls, and the
 * results hold pointers and views into the table, so the table must outlive them.
 */
#include "grammar_view.hpp"

#include "cli/engine/values.hpp"

namespace vesk::grammar_tool {

namespace {

void collect(CommandNode node, bool with_hidden, std::vector<CommandNode>& out) {
  out.push_back(node);
  for (const CommandSpec& sub : node.command().subcommands) {
    // Skipping here, before the recursion, is what drops the whole subtree of a hidden command.
    if (sub.hidden && !with_hidden) continue;
    // A fresh copy per child keeps siblings out of each other's path: below "vesk live", the paths
    // of two subcommands both have three entries.
    CommandNode child = node;
    child.path.push_back(&sub);
    collect(child, with_hidden, out);
  }
}

}  // namespace

std::string CommandNode::key() const {
  std::string key;
  for (const CommandSpec* command : path) {
    if (!key.empty()) key += ' ';
    key += command->name;
  }
  return key;
}

std::vector<CommandNode> commands_of(const CommandSpec& root, bool with_hidden) {
  std::vector<CommandNode> out;
  // The root enters without a test of its hidden flag, so the result has at least one node.
  collect(CommandNode{{&root}}, with_hidden, out);
  return out;
}

bool adds_help_subcommand(const CommandSpec& command) {
  if (command.subcommands.empty()) return false;
  for (const CommandSpec& sub : command.subcommands) {
    if (sub.name == kHelpCommandName) return false;
  }
  return true;
}

std::vector<ListedSubcommand> listed_subcommands(const CommandSpec& command) {
  std::vector<ListedSubcommand> listed;
  for (const CommandSpec& sub : command.subcommands) {
    if (!sub.hidden) listed.push_back({sub.name, sub.about_text});
  }
  if (adds_help_subcommand(command)) listed.push_back({kHelpCommandName, kHelpCommandAbout});
  return listed;
}

std::vector<OptionEntry> options_of(const CommandSpec& command) {
  std::vector<OptionEntry> options;
  for (const ArgSpec& arg : command.args) {
    if (!arg.is_named()) continue;
    OptionEntry entry{.id = arg.id,
                      .long_name = cli::engine::long_name(arg.id),
                      .short_name = arg.short_name,
                      .type = arg.type,
                      .help = arg.help_text};
    if (arg.takes_value()) {
      entry.value_name = arg.declared_value_name.empty() ? cli::engine::value_name(arg.id)
                                                         : std::string(arg.declared_value_name);
    }
    // A conflict holds both ways, whichever argument declared it.
    for (const ArgSpec& other : command.args) {
      // Compared by address, so that an argument is never its own conflict.
      if (&other == &arg) continue;
      // If only a names b, the entry of a gets b through the first test and the entry of b gets a
      // through the second.
      if (other.id == arg.conflicts_with || other.conflicts_with == arg.id) {
        entry.excludes.push_back(other.id);
      }
    }
    options.push_back(std::move(entry));
  }
  // The type stays at its default, Flag, and value_name stays empty, so a generator sees an entry
  // that takes no value.
  options.push_back({.id = "help",
                     .long_name = "help",
                     .short_name = 'h',
                     .is_builtin = true,
                     .help = kHelpFlagHelp});
  if (!command.version.empty()) {
    options.push_back({.id = "version",
                       .long_name = "version",
                       .short_name = 'V',
                       .is_builtin = true,
                       .help = kVersionFlagHelp});
  }
  return options;
}

std::vector<const ArgSpec*> positionals_of(const CommandSpec& command) {
  std::vector<const ArgSpec*> positionals;
  for (const ArgSpec& arg : command.args) {
    if (!arg.is_named()) positionals.push_back(&arg);
  }
  return positionals;
}

std::vector<std::string_view> selecting_names(const CommandSpec& sub) {
  std::vector<std::string_view> names{sub.name};
  names.insert(names.end(), sub.aliases.begin(), sub.aliases.end());
  return names;
}

}  // namespace vesk::grammar_tool
