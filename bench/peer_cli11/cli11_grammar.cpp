/*
 * Turns vesk's command table into a CLI11 application and reads back which subcommands a parse
 * chose. Building first counts the arguments and subcommands to reserve storage, then walks the
 * table recursively, binding each argument to a slot of its own and recording a handle for each
 * subcommand. Parsing fills the slots through those bindings and then asks the handles. The slots
 * must be reserved before the first declaration, because CLI11 keeps references to them and a
 * reallocation would leave those dangling.
 */
#include "peer_cli11/cli11_grammar.hpp"

#include <array>
#include <cstddef>

#include "cli/engine/command_spec.hpp"
#include "cli/grammar/vesk_command.hpp"

namespace vesk::bench {

namespace {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::ValueType;

// Must count what declare_command declares, one slot per argument at every depth: a root without
// arguments whose two subcommands take 2 and 3 gives 5.
std::size_t count_args(const CommandSpec& command) {
  std::size_t count = command.args.size();
  for (const CommandSpec& sub : command.subcommands) count += count_args(sub);
  return count;
}

// "-m,--message" or "--session-id": the CLI11 spelling of an option's or flag's names.
std::string named_option(const ArgSpec& arg) {
  std::string names;
  if (arg.short_name != 0) {
    names += '-';
    names += arg.short_name;
    names += ',';
  }
  names += "--";
  for (char c : arg.id) names += c == '_' ? '-' : c;
  return names;
}

// Binds the argument to the one slot member that fits its form and type. A name without dashes
// makes CLI11 treat it as positional, which is how lists and plain values are declared.
CLI::Option* declare_arg(CLI::App& app, const ArgSpec& arg, Cli11Slot& slot) {
  const std::string help(arg.help_text);
  if (arg.form == ArgForm::Flag) return app.add_flag(named_option(arg), slot.flag, help);
  if (arg.form == ArgForm::List) return app.add_option(std::string(arg.id), slot.list, help);

  const std::string name = arg.form == ArgForm::Option ? named_option(arg) : std::string(arg.id);
  CLI::Option* option = nullptr;
  // A value type without a case here would leave option null for the calls below.
  switch (arg.type) {
    case ValueType::U64:
      option = app.add_option(name, slot.u64, help);
      break;
    case ValueType::U32:
      option = app.add_option(name, slot.u32, help);
      break;
    case ValueType::Text:
    case ValueType::Path:
    case ValueType::Flag:
      option = app.add_option(name, slot.text, help);
      break;
  }
  if (arg.is_required) option->required();
  if (arg.default_value) option->default_val(std::string(*arg.default_value));
  return option;
}

void declare_command(CLI::App& app, const CommandSpec& spec, Cli11Grammar& grammar,
                     std::vector<CLI::App*>& handles) {
  // Holds the options at the same indexes as spec.args, so that a conflict found by index leads to
  // its option. A command with more than kMaxArgsPerCommand arguments makes at() throw.
  std::array<CLI::Option*, cli::engine::kMaxArgsPerCommand> declared{};
  for (std::size_t i = 0; i < spec.args.size(); ++i) {
    declared.at(i) = declare_arg(app, spec.args[i], grammar.slots.emplace_back());
  }
  // A second pass, because an argument may conflict with one declared after it.
  for (std::size_t i = 0; i < spec.args.size(); ++i) {
    if (spec.args[i].conflicts_with.empty()) continue;
    for (std::size_t j = 0; j < spec.args.size(); ++j) {
      if (spec.args[j].id == spec.args[i].conflicts_with) declared.at(i)->excludes(declared.at(j));
    }
  }
  for (const CommandSpec& sub_spec : spec.subcommands) {
    CLI::App* sub =
        app.add_subcommand(std::string(sub_spec.name), std::string(sub_spec.about_text));
    for (std::string_view alias : sub_spec.aliases) sub->alias(std::string(alias));
    // CLI11 leaves a subcommand with an empty group name out of the help but still parses it.
    if (sub_spec.hidden) sub->group("");
    if (!sub_spec.subcommands.empty()) {
      // The chosen subcommand takes every remaining word: at most one is chosen per level.
      if (sub_spec.subcommand_required) {
        // A positive number demands exactly that many subcommands; a negative one sets an upper
        // limit, so -1 also accepts none.
        sub->require_subcommand(1);
      } else {
        sub->require_subcommand(-1);
      }
    }
    handles.push_back(sub);
    // Whatever list this level records into, deeper levels record into nested, which keeps
    // top_level to the root's direct subcommands.
    declare_command(*sub, sub_spec, grammar, grammar.nested);
  }
}

std::size_t count_nested(const CommandSpec& root) {
  std::size_t count = 0;
  for (const CommandSpec& sub : root.subcommands) count += sub.subcommands.size();
  return count;
}

// Gives the declared name even when an alias was typed, as a view into the application's string,
// or an empty view when no handle was parsed.
std::string_view chosen_name(std::span<CLI::App* const> handles) {
  for (const CLI::App* sub : handles) {
    if (sub->parsed()) return sub->get_name();
  }
  return {};
}

}  // namespace

Cli11Grammar build_cli11_grammar() {
  const CommandSpec& root = cli::grammar::kVesk;
  Cli11Grammar grammar;
  grammar.app = std::make_unique<CLI::App>(std::string(root.about_text), std::string(root.name));
  grammar.app->set_version_flag("-V,--version", std::string(root.version));
  grammar.app->require_subcommand(-1);
  grammar.slots.reserve(count_args(root));
  grammar.top_level.reserve(root.subcommands.size());
  grammar.nested.reserve(count_nested(root));
  declare_command(*grammar.app, root, grammar, grammar.top_level);
  // Moving the grammar keeps the application and the slots at their heap addresses, so the
  // bindings stay valid for the caller.
  return grammar;
}

Cli11Outcome parse_with_cli11(Cli11Grammar& grammar, std::span<const char* const> argv) {
  Cli11Outcome outcome;
  try {
    grammar.app->parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    outcome.error_exit_code = error.get_exit_code();
    return outcome;
  }
  outcome.parsed = true;
  outcome.command = chosen_name(grammar.top_level);
  outcome.live_command = chosen_name(grammar.nested);
  return outcome;
}

}  // namespace vesk::bench
