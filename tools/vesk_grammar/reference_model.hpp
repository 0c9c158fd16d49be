// What the reference pages say about a command tree, apart from how a page lays it out: every
// visible command with its usage line, about text, arguments, options and constraints, and the
// exit statuses of the grammar's failures. The manual page and the Markdown reference both render
// this one model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/engine/command_spec.hpp"

namespace vesk::grammar_tool {

// One argument or option: how it is written ("<ID>", "-m, --message <MESSAGE>"), its help text,
// and notes on its constraints ("Required.", "Default: listen.", "Cannot be used with --all.").
struct ArgumentEntry {
  std::string display;
  std::string_view help;
  std::vector<std::string> notes;
};

// The help text and the notes as one text of sentences.
std::string description_of(const ArgumentEntry& entry);

struct SubcommandEntry {
  std::string_view name;
  std::string_view about;
};

struct CommandEntry {
  std::string title = {};  // "vesk live start"
  std::string usage = {};  // the engine's usage line
  std::string_view about = {};
  std::vector<SubcommandEntry> subcommands = {};
  std::vector<ArgumentEntry> arguments = {};
  std::vector<ArgumentEntry> options = {};
};

struct ExitEntry {
  int status;
  std::vector<std::string_view> kinds;  // the failure kinds that end with it; none for a record
  std::string_view meaning;
};

struct Reference {
  std::string_view name = {};
  std::string_view about = {};
  std::string_view version = {};
  std::string synopsis = {};
  std::vector<ArgumentEntry> options = {};  // the root's own
  // Every visible command below the root, depth first; the engine's `help` of a command follows
  // the command's own subcommands.
  std::vector<CommandEntry> commands = {};
  std::vector<ExitEntry> exit_statuses = {};
};

Reference reference_of(const cli::engine::CommandSpec& root);

}  // namespace vesk::grammar_tool
