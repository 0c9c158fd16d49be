#include "cli/parse_cli.hpp"

#include "cli/convert.hpp"
#include "cli/engine/matcher.hpp"
#include "cli/grammar/vesk_command.hpp"

namespace vesk::cli {

namespace {

ParseFailureKind kind_of(engine::FailureKind kind) {
  switch (kind) {
    case engine::FailureKind::UnknownSubcommand:
      return ParseFailureKind::UnknownSubcommand;
    case engine::FailureKind::UnexpectedArgument:
      return ParseFailureKind::UnexpectedArgument;
    case engine::FailureKind::MissingValue:
      return ParseFailureKind::MissingValue;
    case engine::FailureKind::BadValue:
      return ParseFailureKind::BadValue;
    case engine::FailureKind::SurplusValue:
      return ParseFailureKind::SurplusValue;
    case engine::FailureKind::Conflict:
      return ParseFailureKind::Conflict;
    case engine::FailureKind::MissingRequired:
      return ParseFailureKind::MissingRequired;
    case engine::FailureKind::SubcommandMissing:
      return ParseFailureKind::SubcommandMissing;
    case engine::FailureKind::HelpRequested:
      return ParseFailureKind::HelpRequested;
    case engine::FailureKind::HelpWhenEmpty:
      return ParseFailureKind::HelpWhenEmpty;
    case engine::FailureKind::VersionRequested:
      break;
  }
  return ParseFailureKind::VersionRequested;
}

}  // namespace

ParseOutcome parse_cli(std::span<const std::string_view> args) {
  const engine::CommandSpec& root = grammar::kVesk;
  engine::MatchResult matched;
  if (auto failure = engine::match(root, args, matched)) {
    return ParseFailure{kind_of(failure->kind), std::move(failure->message)};
  }
  Cli cli;
  const auto chosen = matched.root().subcommand();
  if (!chosen) return cli;  // "vesk --": words, but no subcommand
  if (auto failure = convert_commands(chosen, cli.command.emplace())) {
    failure->message =
        engine::complete_with_usage(failure->message, root, engine::program_name(root, args));
    return *std::move(failure);
  }
  return cli;
}

}  // namespace vesk::cli
