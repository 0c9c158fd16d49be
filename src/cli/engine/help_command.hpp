// The subcommand `help` that the engine gives every command with subcommands. It is declared like
// any other command, so that every matching rule applies to the words after it.
#pragma once

#include "cli/engine/command_spec.hpp"

namespace vesk::cli::engine {

inline constexpr ArgSpec kHelpCommandArgs[] = {
    trailing_list("subcommand").value_name("COMMAND").help("Print help for the subcommand(s)"),
};

inline constexpr CommandSpec kHelpCommand =
    command("help")
        .about("Print this message or the help of the given subcommand(s)")
        .with_args(kHelpCommandArgs);

}  // namespace vesk::cli::engine
