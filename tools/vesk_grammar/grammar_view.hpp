// A reading of a command tree for the generators of completions and reference pages: which
// commands exist, what each lists, which options it accepts with the entries that the engine adds.
// Only the engine's public declarations are read; nothing here matches words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/engine/command_spec.hpp"
#include "cli/engine/help_command.hpp"

namespace vesk::grammar_tool {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::ValueType;

// The entries that the engine adds to the commands of every grammar, as its help shows them.
inline constexpr std::string_view kHelpCommandName = cli::engine::kHelpCommand.name;
inline constexpr std::string_view kHelpCommandAbout = cli::engine::kHelpCommand.about_text;
inline constexpr std::string_view kHelpCommandValueName =
    cli::engine::kHelpCommandArgs[0].declared_value_name;
inline constexpr std::string_view kHelpCommandArgumentHelp =
    cli::engine::kHelpCommandArgs[0].help_text;
using cli::engine::kHelpFlagHelp;
using cli::engine::kVersionFlagHelp;

// A command with the commands that lead to it from the root (the root first, itself last).
struct CommandNode {
  std::vector<const CommandSpec*> path;

  const CommandSpec& command() const { return *path.back(); }
  bool is_root() const { return path.size() == 1; }
  // The names from the root down, joined by blanks: "vesk live start".
  std::string key() const;
};

// Every command of the tree, depth first in declaration order, the root first. Hidden commands
// are included only when `with_hidden` is set; a hidden command's subcommands go with it.
std::vector<CommandNode> commands_of(const CommandSpec& root, bool with_hidden);

// What a command lists in subcommand position: its visible subcommands in declaration order, then
// the engine's `help` subcommand when the command has subcommands.
struct ListedSubcommand {
  std::string_view name;
  std::string_view about;
};
std::vector<ListedSubcommand> listed_subcommands(const CommandSpec& command);

// Whether the engine adds the `help` subcommand to `command` (a table that declares one itself
// keeps its own).
bool adds_help_subcommand(const CommandSpec& command);

// An option or flag as a user writes it, the engine's help and version flags included.
struct OptionEntry {
  std::string_view id = {};    // the argument's identifier; "help" and "version" for the built-ins
  std::string long_name = {};  // without the dashes
  char short_name = 0;         // 0: none
  ValueType type = ValueType::Flag;
  bool is_builtin = false;  // -h/--help or -V/--version: ends the parse
  std::string_view help = {};
  std::string value_name = {};                  // empty for flags
  std::vector<std::string_view> excludes = {};  // identifiers ruled out once this one is given
};

// The declared options and flags of `command` in declaration order, then -h/--help and, where the
// command has a version, -V/--version.
std::vector<OptionEntry> options_of(const CommandSpec& command);

// The positional arguments of `command` in the order they are filled; a list takes the rest.
std::vector<const ArgSpec*> positionals_of(const CommandSpec& command);

// Every name that selects `sub` in its parent's subcommand position: its name, then its aliases.
std::vector<std::string_view> selecting_names(const CommandSpec& sub);

}  // namespace vesk::grammar_tool
