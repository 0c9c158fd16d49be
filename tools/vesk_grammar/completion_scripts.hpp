// Completion scripts for the program whose command tree is `root`, one per shell, each in that
// shell's own style. At every position they offer what the tree accepts and lists there:
//   - in subcommand position, the visible subcommands and the engine's `help`;
//   - when the word begins with "-", the options of the current command that are not given yet
//     and not ruled out by a given one, with -h/--help and, on a command with a version,
//     -V/--version;
//   - for a value of path type, file names; for any other value, nothing;
//   - after "--", after a trailing list has started, after help or version, or after `help`,
//     nothing.
// Hidden commands and aliases are accepted on the line but never offered.
#pragma once

#include <string>

#include "cli/engine/command_spec.hpp"

namespace vesk::grammar_tool {

// A `complete -F` function; uses the bash-completion package where it is loaded.
std::string bash_completion(const cli::engine::CommandSpec& root);

// A `#compdef` function built on `_arguments`, for a directory in $fpath.
std::string zsh_completion(const cli::engine::CommandSpec& root);

// `complete -c` lines whose conditions ask where the line stands.
std::string fish_completion(const cli::engine::CommandSpec& root);

}  // namespace vesk::grammar_tool
