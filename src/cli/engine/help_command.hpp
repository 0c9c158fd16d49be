// The subcommand `help` that the engine gives every command with subcommands, and the help texts
// of the flags that it gives every command. The subcommand is declared like any other command, so
// that every matching rule applies to the words after it.
#pragma once

#include <string_view>

#include "cli/engine/command_spec.hpp"

namespace vesk::cli::engine {

// The help of `-h, --help`, on every command, and of `-V, --version`, on a command with a version.
inline constexpr std::string_view kHelpFlagHelp = "Print help";
inline constexpr std::string_view kVersionFlagHelp = "Print version";

inline constexpr ArgSpec kHelpCommandArgs[] = {
    trailing_list("subcommand").value_name("COMMAND").help("Print help for the subcommand(s)"),
};

inline constexpr CommandSpec kHelpCommand =
    command("help")
        .about("Print this message or the help of the given subcommand(s)")
        .with_args(kHelpCommandArgs);

}  // namespace vesk::cli::engine
