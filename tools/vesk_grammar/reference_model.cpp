/*
 * Builds the Reference by walking a command tree from its root. reference_of fills in the root's
 * own fields, then add_commands goes down the tree and appends an entry for each visible command,
 * made by entry_of, or by help_entry_of for the engine's `help`. notes_of turns constraints into
 * sentences, which description_of joins with the help text. Names and help texts are kept as
 * views, so the command tree has to outlive the Reference.
 */
#include "reference_model.hpp"

#include <span>

#include "cli/engine/help.hpp"
#include "cli/engine/values.hpp"
#include "grammar_view.hpp"
#include "vesk/grammar/records.hpp"

namespace vesk::grammar_tool {

namespace {

namespace engine = cli::engine;

// The path runs from the root down to the command, so its front gives the program name; it must
// not be empty.
std::string usage_of(const CommandNode& node) {
  return engine::usage_line(
      engine::CommandPath{node.path.front()->name, std::span<const CommandSpec* const>(node.path)});
}

// Text and Flag get an empty view, which notes_of takes as nothing to say.
std::string_view kind_of_value(ValueType type) {
  switch (type) {
    case ValueType::U64:
      return "An unsigned whole number, 0 to 18446744073709551615.";
    case ValueType::U32:
      return "An unsigned whole number, 0 to 4294967295.";
    case ValueType::Path:
      return "A file path, not checked when the line is read.";
    case ValueType::Text:
    case ValueType::Flag:
      break;
  }
  return "";
}

std::vector<std::string> notes_of(const ArgSpec& arg, const std::vector<OptionEntry>& options) {
  std::vector<std::string> notes;
  if (arg.is_required) notes.emplace_back("Required.");
  if (arg.form == ArgForm::List) {
    notes.emplace_back(
        "Takes every word from its first one on, also words that begin with \"-\": options "
        "must stand before it.");
  }
  if (const std::string_view kind = kind_of_value(arg.type); !kind.empty())
    notes.emplace_back(kind);
  if (arg.default_value) notes.push_back("Default: " + std::string(*arg.default_value) + ".");
  // Exclusions are looked up by id among the command's options, so an argument whose id is not
  // there gets no such note.
  for (const OptionEntry& option : options) {
    if (option.id != arg.id) continue;
    for (std::string_view other : option.excludes) {
      notes.push_back("Cannot be used with --" + engine::long_name(other) + ".");
    }
  }
  return notes;
}

std::string option_display(const OptionEntry& option) {
  std::string display;
  // A short name of 0 means there is none: the display then starts at the long name, as in
  // "--json".
  if (option.short_name != 0) display += {'-', option.short_name, ',', ' '};
  display += "--" + option.long_name;
  if (!option.value_name.empty()) display += " <" + option.value_name + ">";
  return display;
}

std::vector<ArgumentEntry> options_entries(const CommandSpec& command) {
  const std::vector<OptionEntry> options = options_of(command);
  std::vector<ArgumentEntry> entries;
  for (const OptionEntry& option : options) {
    ArgumentEntry entry{option_display(option), option.help, {}};
    // The notes need the ArgSpec behind the option; an entry that no named argument matches keeps
    // its empty notes.
    for (const ArgSpec& arg : command.args) {
      if (arg.id == option.id && arg.is_named()) entry.notes = notes_of(arg, options);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

CommandEntry entry_of(const CommandNode& node) {
  const CommandSpec& command = node.command();
  CommandEntry entry{.title = node.key(), .usage = usage_of(node), .about = command.about_text};
  for (const ListedSubcommand& sub : listed_subcommands(command)) {
    entry.subcommands.push_back({sub.name, sub.about});
  }
  const std::vector<OptionEntry> options = options_of(command);
  for (const ArgSpec* arg : positionals_of(command)) {
    entry.arguments.push_back(
        {engine::argument_display(*arg), arg->help_text, notes_of(*arg, options)});
  }
  entry.options = options_entries(command);
  return entry;
}

// The engine's `help` subcommand under the command `parent`.
CommandEntry help_entry_of(const CommandNode& parent) {
  CommandEntry entry{.title = parent.key() + " " + std::string(kHelpCommandName),
                     .usage = parent.key() + " " + std::string(kHelpCommandName) + " [" +
                              std::string(kHelpCommandValueName) + "]...",
                     .about = kHelpCommandAbout};
  entry.arguments.push_back({"[" + std::string(kHelpCommandValueName) + "]...",
                             kHelpCommandArgumentHelp,
                             {"The names of subcommands, each one below the one before."}});
  return entry;
}

void add_commands(const CommandNode& node, std::vector<CommandEntry>& out) {
  // The root gets no entry here: reference_of stores its about text, synopsis and options in the
  // Reference itself.
  if (!node.is_root()) out.push_back(entry_of(node));
  for (const CommandSpec& sub : node.command().subcommands) {
    // The skip comes before the recursion, so everything below a hidden command is left out too.
    if (sub.hidden) continue;
    // A copy for each child keeps one subcommand out of the paths of its siblings.
    CommandNode child = node;
    child.path.push_back(&sub);
    add_commands(child, out);
  }
  if (adds_help_subcommand(node.command())) out.push_back(help_entry_of(node));
}

}  // namespace

std::string description_of(const ArgumentEntry& entry) {
  std::string text(entry.help);
  // "The message" with the note "Required." becomes "The message. Required."; without notes the
  // help text stays as it is, with no full stop added.
  if (!text.empty() && !entry.notes.empty() && text.back() != '.') text += '.';
  for (const std::string& note : entry.notes) {
    if (!text.empty()) text += ' ';
    text += note;
  }
  return text;
}

Reference reference_of(const CommandSpec& root) {
  const CommandNode root_node{{&root}};
  Reference reference{.name = root.name,
                      .about = root.about_text,
                      .version = root.version,
                      .synopsis = usage_of(root_node),
                      .options = options_entries(root)};
  add_commands(root_node, reference.commands);
  // The loop below picks a row by position, 1 for informational kinds and 2 for the others, so the
  // order of these rows must not change; row 0, a parsed record, keeps no kinds.
  reference.exit_statuses = {
      {0, {}, "The command line was read as a command; what the command does decides the rest."},
      {0, {}, "Help or the version was asked for; the text is printed on standard output."},
      {2,
       {},
       "The grammar rejected the command line; the message and the usage are printed on "
       "standard error."},
  };
  for (const cli::detail::FailureKindRow& kind : cli::detail::kFailureKinds) {
    reference.exit_statuses[kind.informational ? 1 : 2].kinds.push_back(kind.name);
  }
  return reference;
}

}  // namespace vesk::grammar_tool
