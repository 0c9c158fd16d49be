// Help, usage and version texts, rendered from the same declarations that the matcher uses.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/engine/command_spec.hpp"

namespace vesk::cli::engine {

// The commands from the root down to the one concerned, and the program name that stands for
// the root in usage lines.
struct CommandPath {
  std::string_view program;
  std::span<const CommandSpec* const> commands;

  const CommandSpec& command() const { return *commands.back(); }
};

// "vesk live start [OPTIONS] <ID>"
std::string usage_line(const CommandPath& path);

// About text, usage, the visible subcommands, the arguments and the options.
std::string help_text(const CommandPath& path);

// The command's name and version, e.g. "vesk 1.10.21".
std::string version_text(const CommandSpec& root);

// "<ID>", "[MODE]", "[MESSAGE]...", or "--timeout <TIMEOUT>" for named arguments.
std::string argument_display(const ArgSpec& arg);

}  // namespace vesk::cli::engine
