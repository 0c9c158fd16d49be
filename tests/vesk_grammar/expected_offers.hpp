// What a completion must offer, read straight from vesk's command table: the tests' side of the
// comparison, so that a change of the grammar changes the expected offers with it.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "cli/engine/command_spec.hpp"

namespace vesk::grammar_test {

using Offers = std::set<std::string>;

// The command reached from vesk's root through the subcommand names of `path`.
const cli::engine::CommandSpec& command_at(std::initializer_list<std::string_view> path);

// The visible subcommands of the command, and the engine's `help`.
Offers subcommands_of(const cli::engine::CommandSpec& command);

// The words of the command's options and flags, -h/--help, and -V/--version where it has a
// version, less those of the identifiers in `given` and of the arguments that conflict with them.
Offers options_of(const cli::engine::CommandSpec& command,
                  std::initializer_list<std::string_view> given = {});

// Those of `offers` that begin with `prefix`.
Offers starting_with(const Offers& offers, std::string_view prefix);

}  // namespace vesk::grammar_test
