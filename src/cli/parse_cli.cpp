/*
 * Matches the words against the command table, then converts the chosen subcommand into a record.
 */
#include "vesk/grammar.hpp"

#include "cli/convert.hpp"
#include "cli/engine/matcher.hpp"
#include "cli/grammar/vesk_command.hpp"

namespace vesk::cli {

ParseOutcome parse_cli(std::span<const std::string_view> args) {
  const engine::CommandSpec& root = grammar::kVesk;
  engine::MatchResult matched;
  if (auto failure = engine::match(grammar::kVesk, args, matched)) return *std::move(failure);
  Cli cli;
  const auto chosen = matched.root().subcommand();
  if (!chosen) return cli;  // "vesk --": words, but no subcommand
  // `emplace()` makes a default `Commands` for the conversion to fill.
  if (auto failure = convert_commands(chosen, cli.command.emplace())) {
    // Usage is added here for conversion failures; match failures are returned unchanged.
    failure->message =
        engine::complete_with_usage(failure->message, root, engine::program_name(root, args));
    return *std::move(failure);
  }
  return cli;
}

}  // namespace vesk::cli
