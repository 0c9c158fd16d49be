// Matching an argument vector against a command tree. The result refers to the words and to the
// tree; it lives on the caller's stack and allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/engine/command_spec.hpp"

namespace vesk::cli::engine {

enum class FailureKind : std::uint8_t {
  UnknownSubcommand,
  UnexpectedArgument,
  MissingValue,
  BadValue,
  SurplusValue,
  Conflict,
  MissingRequired,
  SubcommandMissing,
  HelpRequested,
  HelpWhenEmpty,
  VersionRequested,
};

struct MatchFailure {
  FailureKind kind;
  std::string message;  // for help and version: the text to show
};

// What one argument received. After matching, every flag and every argument with a default is
// `present`; `given` says whether the words named it.
struct MatchedArg {
  bool given = false;
  bool present = false;
  bool flag = false;
  std::uint64_t number = 0;
  std::string_view text;
  std::uint32_t list_begin = 0;  // word indices of a list's items: [list_begin, list_end)
  std::uint32_t list_end = 0;
};

struct MatchedCommand {
  const CommandSpec* spec = nullptr;
  std::size_t position = 0;  // among its parent's subcommands; the root and `help` have none
  std::array<MatchedArg, kMaxArgsPerCommand> args{};
};

class MatchResult;

// One command of a match: its values by identifier and the subcommand chosen under it.
class MatchedLevel {
 public:
  MatchedLevel(const MatchResult& result, std::size_t level) : result_(&result), level_(level) {}

  std::string_view name() const;
  // This command's position among its parent's declared subcommands, counted from 0.
  std::size_t position() const;
  // The argument `id` of this command; null when the command declares no such argument.
  const MatchedArg* find(std::string_view id) const;
  std::span<const std::string_view> list_items(const MatchedArg& arg) const;
  std::optional<MatchedLevel> subcommand() const;

 private:
  const MatchResult* result_;
  std::size_t level_;
};

class MatchResult {
 public:
  MatchedLevel root() const { return MatchedLevel(*this, 0); }

 private:
  friend class MatchedLevel;
  friend class Matcher;
  std::span<const std::string_view> words_;
  std::array<MatchedCommand, kMaxCommandDepth> path_{};
  std::size_t depth_ = 0;
};

// Matches `args` (item 0 is the program name, never matched) against `root`. Returns the
// failure, or nothing with `out` filled.
std::optional<MatchFailure> match(const CommandSpec& root, std::span<const std::string_view> args,
                                  MatchResult& out);

// The name a command line's usage and help show for the program: the last path component of
// item 0, or the root's own name when there is none.
std::string_view program_name(const CommandSpec& root, std::span<const std::string_view> args);

// A message of a failure found after matching, completed as the matcher completes its own:
// followed by the root's usage and a pointer to its help.
std::string complete_with_usage(std::string_view text, const CommandSpec& root,
                                std::string_view program);

}  // namespace vesk::cli::engine
