// Matching an argument vector against a command tree. The result refers to the words and to the
// tree; it lives on the caller's stack and allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/engine/command_spec.hpp"
#include "cli/engine/failure.hpp"
#include "cli/engine/help_command.hpp"

namespace vesk::cli::engine {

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

// The levels of the tree below and including `command`. `help`, offered beside the subcommands
// of a command, stands on their level and adds none.
constexpr std::size_t depth_of(const CommandSpec& command) {
  std::size_t deepest = 0;
  for (const CommandSpec& sub : command.subcommands) deepest = std::max(deepest, depth_of(sub));
  return deepest + 1;
}

constexpr bool every_command_fits(const CommandSpec& command) {
  if (command.args.size() > kMaxArgsPerCommand) return false;
  for (const CommandSpec& sub : command.subcommands) {
    if (!every_command_fits(sub)) return false;
  }
  return true;
}

// Whether a match against `root` fits the match result's fixed room: at most kMaxCommandDepth
// levels, and at most kMaxArgsPerCommand arguments per command.
constexpr bool fits_match_limits(const CommandSpec& root) {
  return depth_of(root) <= kMaxCommandDepth && every_command_fits(root);
}

static_assert(kHelpCommand.args.size() <= kMaxArgsPerCommand);

// A root command whose tree fits the match result. A declared tree is made when the program is
// compiled, so a tree that is too deep or too wide does not compile, instead of failing a parse.
class CommandTree {
 public:
  consteval CommandTree(const CommandSpec& root) : root_(&root) {  // NOLINT: implicit by design
    if (!fits_match_limits(root)) throw "the command tree is deeper or wider than a match holds";
  }
  // A tree built while the program runs (read from a file): checked against the same limits,
  // nothing when it does not fit. The tree must outlive every match against it.
  static std::optional<CommandTree> checked(const CommandSpec& root) {
    if (!fits_match_limits(root)) return std::nullopt;
    return CommandTree(root, Checked{});
  }
  constexpr const CommandSpec& root() const { return *root_; }

 private:
  struct Checked {};
  constexpr CommandTree(const CommandSpec& root, Checked) : root_(&root) {}
  const CommandSpec* root_;
};

// Matches `args` (item 0 is the program name, never matched) against the tree. Returns the
// failure, or nothing with `out` filled.
std::optional<ParseFailure> match(CommandTree tree, std::span<const std::string_view> args,
                                  MatchResult& out);

// The name a command line's usage and help show for the program: the last path component of
// item 0, or the root's own name when there is none.
std::string_view program_name(const CommandSpec& root, std::span<const std::string_view> args);

// A message of a failure found after matching, completed as the matcher completes its own:
// followed by the root's usage and a pointer to its help.
std::string complete_with_usage(std::string_view text, const CommandSpec& root,
                                std::string_view program);

}  // namespace vesk::cli::engine
