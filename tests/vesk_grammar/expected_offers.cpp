/*
 * Builds, from the kVesk command table, the sets of words a completion is expected to offer.
 * command_at walks from the root to a command, subcommands_of and options_of turn that command
 * into a set, and starting_with narrows a set to a typed prefix. The sets are ordered and hold no
 * duplicates, so a test can compare them whole.
 */
#include "expected_offers.hpp"

#include <algorithm>
#include <stdexcept>

#include "cli/engine/values.hpp"
#include "cli/grammar/vesk_command.hpp"

namespace vesk::grammar_test {

using cli::engine::ArgSpec;
using cli::engine::CommandSpec;

const CommandSpec& command_at(std::initializer_list<std::string_view> path) {
  const CommandSpec* command = &cli::grammar::kVesk;
  for (std::string_view name : path) {
    const auto& subs = command->subcommands;
    const auto* found = std::find_if(subs.begin(), subs.end(),
                                     [&](const CommandSpec& sub) { return sub.name == name; });
    // A path misspelt in a test throws here instead of giving another command's offers.
    if (found == subs.end()) throw std::logic_error("no command " + std::string(name));
    command = found;
  }
  return *command;
}

Offers subcommands_of(const CommandSpec& command) {
  Offers offers;
  for (const CommandSpec& sub : command.subcommands) {
    if (!sub.hidden) offers.emplace(sub.name);
  }
  // Depends on the whole list, so help is offered even where all the subcommands are hidden.
  if (!command.subcommands.empty()) offers.emplace("help");
  return offers;
}

Offers options_of(const CommandSpec& command, std::initializer_list<std::string_view> given) {
  const auto is_given = [&](std::string_view id) {
    return std::find(given.begin(), given.end(), id) != given.end();
  };
  Offers offers{"-h", "--help"};
  if (!command.version.empty()) offers.insert({"-V", "--version"});
  for (const ArgSpec& arg : command.args) {
    if (!arg.is_named() || is_given(arg.id)) continue;
    // The table states a conflict on one side, but it counts from both: if A names B in
    // conflicts_with, giving either one drops the other.
    bool ruled_out = is_given(arg.conflicts_with);
    for (const ArgSpec& other : command.args) {
      ruled_out = ruled_out || (other.conflicts_with == arg.id && is_given(other.id));
    }
    if (ruled_out) continue;
    offers.insert("--" + cli::engine::long_name(arg.id));
    if (arg.short_name != 0) offers.insert(std::string{'-', arg.short_name});
  }
  return offers;
}

Offers starting_with(const Offers& offers, std::string_view prefix) {
  Offers kept;
  for (const std::string& offer : offers) {
    if (offer.starts_with(prefix)) kept.insert(offer);
  }
  return kept;
}

}  // namespace vesk::grammar_test
