/*
 * Matches the command line's words against a constant grammar and leaves the outcome in a
 * MatchResult, one entry for each command level. Each level takes its own options and positionals
 * until a subcommand takes over the remaining words; finish then checks the levels from the
 * innermost outwards and fills in defaults. Values are stored at the same index as their
 * declaration, as views or word indices, so the words and the grammar must outlive the result. In
 * a slot, "given" means the words supplied the argument, while "present" means it has a value to
 * read, perhaps a default. The first failure ends the parse, and requests for help or version
 * travel the same way.
 */
#include "cli/engine/matcher.hpp"

#include <algorithm>
#include <limits>
#include <variant>

#include "cli/engine/help.hpp"
#include "cli/engine/help_command.hpp"
#include "cli/engine/parse_messages.hpp"
#include "cli/engine/values.hpp"
#include "common/decimal_number.hpp"
#include "common/utf8.hpp"

namespace vesk::cli::engine {

namespace {

// The bound makes the later narrowing to 32 bits lossless: for U32, 4294967295 is accepted and
// 4294967296 is refused.
std::uint64_t max_of(ValueType type) {
  return type == ValueType::U32 ? std::numeric_limits<std::uint32_t>::max()
                                : std::numeric_limits<std::uint64_t>::max();
}

bool names_command(const CommandSpec& command, std::string_view word) {
  if (command.name == word) return true;
  return std::find(command.aliases.begin(), command.aliases.end(), word) != command.aliases.end();
}

const CommandSpec* find_subcommand(const CommandSpec& command, std::string_view word) {
  for (const CommandSpec& sub : command.subcommands) {
    if (names_command(sub, word)) return &sub;
  }
  return nullptr;
}

// Levenshtein distance kept in a single row: before pass i, row[j] is the cost of turning the
// first i - 1 bytes of `a` into the first j bytes of `b`. Swapped letters cost two edits, so
// "strat" is 2 away from "start".
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::array<std::size_t, 64> row{};
  // A name of 64 bytes or more does not fit the row. The length returned instead is far above the
  // caller's limit, so such a name is not suggested.
  if (b.size() >= row.size()) return b.size();
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since it is the diagonal neighbour of the next column.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A listed subcommand whose name is within two edits of the misspelt word.
std::optional<std::string_view> similar_subcommand(const CommandSpec& command,
                                                   std::string_view word) {
  std::optional<std::string_view> best;
  // One more than the largest accepted distance, because the comparison below is strict. That also
  // lets the first declared name win a tie.
  std::size_t best_distance = 3;
  for (const CommandSpec& sub : command.subcommands) {
    if (sub.hidden) continue;
    const std::size_t distance = edit_distance(word, sub.name);
    // The distance must also be smaller than the name's length; otherwise a two-letter name would
    // be suggested for any two-letter word, as every letter could be replaced.
    if (distance < best_distance && distance < sub.name.size()) {
      best = sub.name;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

// Walks the words once, left to right, descending into each chosen subcommand.
class Matcher {
 public:
  Matcher(const CommandSpec& root, std::span<const std::string_view> words, MatchResult& out)
      : root_(root), words_(words), out_(out), program_(program_name(root, words)) {
    out_.words_ = words;
  }

  // Word 0 is the program name, so matching starts at word 1. With no words at all the loop does
  // not run and the root goes straight to finish.
  std::optional<ParseFailure> run() { return match_command(root_, kNoPosition, 0, 1); }

 private:
  // The root and `help` stand at no position among declared subcommands.
  static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

  std::optional<ParseFailure> match_command(const CommandSpec& command, std::size_t position,
                                            std::size_t level, std::size_t first_word) {
    // Must come first: slot and path_to read the command from this entry. Assigning a fresh entry
    // also drops whatever an earlier match left in the level's slots.
    out_.path_[level] = MatchedCommand{.spec = &command, .position = position};
    out_.depth_ = level + 1;
    bool options_ended = false;
    std::size_t positionals_filled = 0;
    const ArgSpec* open_list = nullptr;

    for (std::size_t i = first_word; i < words_.size(); ++i) {
      const std::string_view word = words_[i];
      // Tested before anything else, so an open list takes even "-h" and "--" as items.
      if (open_list != nullptr) {
        if (auto failure = take_list_item(level, *open_list, i)) return failure;
        continue;
      }
      if (!options_ended) {
        // Only the first "--" is dropped; a second one is an ordinary value. After it, words are
        // no longer looked up as subcommands either and can only fill positionals.
        if (word == "--") {
          options_ended = true;
          continue;
        }
        // Answered at once, before required arguments are checked, so help works on an incomplete
        // command line. A fault in an earlier word is still reported first.
        if (word == "-h" || word == "--help") {
          return informational(FailureKind::HelpRequested, help_text(path_to(level)));
        }
        // Without a version these words get no special treatment and are looked up among the
        // declared arguments.
        if (!command.version.empty() && (word == "-V" || word == "--version")) {
          return informational(FailureKind::VersionRequested, version_text(command));
        }
        if (word.starts_with("--")) {
          if (auto failure = take_long(command, level, i)) return failure;
          continue;
        }
        if (is_dash_word(word)) {
          if (auto failure = take_short(command, level, i)) return failure;
          continue;
        }
        if (!command.subcommands.empty()) {
          // The built-in help is tried before the declared subcommands, so it takes precedence
          // over one with the same name.
          if (word == kHelpCommand.name) return match_help(level, i + 1);
          const CommandSpec* chosen = find_subcommand(command, word);
          if (chosen == nullptr) return unknown_subcommand(command, level, word);
          // The index in the whole declared table, hidden entries included, and the same for an
          // alias as for the name. The conversion selects the record by it, so the order of the
          // table matters.
          const auto chosen_position =
              static_cast<std::size_t>(chosen - command.subcommands.begin());
          // The subcommand consumes every remaining word, which is why the loop does not resume
          // here. Its failures and help requests come before any complaint about this command's
          // own missing arguments.
          if (auto failure = match_command(*chosen, chosen_position, level + 1, i + 1)) {
            return failure;
          }
          return finish(command, level, true, true);
        }
      }
      const ArgSpec* target = nth_positional(command, positionals_filled++);
      if (target == nullptr) return unexpected(level, word);
      if (target->form == ArgForm::List) {
        open_list = target;
        if (auto failure = take_list_item(level, *target, i)) return failure;
        continue;
      }
      if (auto failure = store_value(level, *target, word)) return failure;
    }
    // Any word counts, even a lone "--". For the root with only the program name, 1 < 1 is false,
    // and help_when_empty can apply.
    return finish(command, level, first_word < words_.size(), false);
  }

  // "--name", "--name=value" or "--name value".
  std::optional<ParseFailure> take_long(const CommandSpec& command, std::size_t level,
                                        std::size_t& i) {
    const std::string_view word = words_[i];
    // The first "=" splits the word, so "--mode=a=b" gives the name "mode" (4 bytes from offset 2)
    // and the value "a=b". "--mode=" attaches an empty value, which is not the same as a missing
    // one.
    const std::size_t equals = word.find('=');
    const std::string_view name =
        word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const ArgSpec* arg = nullptr;
    for (const ArgSpec& candidate : command.args) {
      if (candidate.is_named() && is_long_name_of(candidate.id, name)) arg = &candidate;
    }
    if (arg == nullptr) return unexpected(level, word);
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = word.substr(equals + 1);
    return take_named(level, *arg, attached, i);
  }

  // "-m value", "-mvalue" or "-m=value".
  std::optional<ParseFailure> take_short(const CommandSpec& command, std::size_t level,
                                         std::size_t& i) {
    const std::string_view word = words_[i];
    const ArgSpec* arg = nullptr;
    for (const ArgSpec& candidate : command.args) {
      // Reads the second byte unchecked, so the word must have at least two.
      if (candidate.short_name != 0 && candidate.short_name == word[1]) arg = &candidate;
    }
    if (arg == nullptr) return unexpected(level, word);
    std::optional<std::string_view> attached;
    if (word.size() > 2) attached = word.substr(word[2] == '=' ? 3 : 2);
    // Flags cannot be bundled: "-vx" is refused as a whole. "-v=x" goes on to take_named, which
    // reports the surplus value.
    if (arg->form == ArgForm::Flag && attached && word[2] != '=') return unexpected(level, word);
    return take_named(level, *arg, attached, i);
  }

  // Shared end of both spellings. `i` is a reference because a value in the next word must be
  // consumed here, or the caller's loop would match it again.
  std::optional<ParseFailure> take_named(std::size_t level, const ArgSpec& arg,
                                         std::optional<std::string_view> attached, std::size_t& i) {
    if (arg.form == ArgForm::Flag && attached) {
      return failure(FailureKind::SurplusValue, level, messages::value_for_flag(*attached, arg));
    }
    if (slot(level, arg).given) {
      return failure(FailureKind::Conflict, level, messages::used_multiple_times(arg));
    }
    if (arg.form == ArgForm::Flag) {
      MatchedArg& value = slot(level, arg);
      value.given = value.present = value.flag = true;
      return check_conflicts(level, arg);
    }
    std::string_view text;
    if (attached) {
      text = *attached;
    } else if (i + 1 < words_.size() && !is_dash_word(words_[i + 1])) {
      text = words_[++i];
    } else {
      return failure(FailureKind::MissingValue, level, messages::value_missing(arg));
    }
    // The value is stored before conflicts are checked, so a malformed value is reported ahead of
    // a conflict.
    if (auto bad = store_value(level, arg, text)) return bad;
    return check_conflicts(level, arg);
  }

  // Converts the value by the argument's type as it is taken.
  std::optional<ParseFailure> store_value(std::size_t level, const ArgSpec& arg,
                                          std::string_view text) {
    MatchedArg& value = slot(level, arg);
    if (arg.type == ValueType::U64 || arg.type == ValueType::U32) {
      const auto number = parse_decimal_u64(text, max_of(arg.type));
      if (const auto* fault = std::get_if<NumberFault>(&number)) {
        return failure(FailureKind::BadValue, level,
                       messages::invalid_number(text, arg, number_fault_reason(*fault)));
      }
      value.number = std::get<std::uint64_t>(number);
    } else if (auto bad = check_text(level, arg, text)) {
      return bad;
    }
    value.given = value.present = true;
    value.text = text;
    return std::nullopt;
  }

  // A list's items are texts, each checked as a text field's value is.
  std::optional<ParseFailure> take_list_item(std::size_t level, const ArgSpec& list,
                                             std::size_t i) {
    if (auto bad = check_text(level, list, words_[i])) return bad;
    MatchedArg& items = slot(level, list);
    // An open list takes all later words, so its items are contiguous and two indices describe
    // them. For "vesk help live start" the items are words 2 and 3, stored as begin 2 and end 4.
    if (!items.given) {
      items.given = items.present = true;
      items.list_begin = static_cast<std::uint32_t>(i);
    }
    items.list_end = static_cast<std::uint32_t>(i + 1);
    return std::nullopt;
  }

  // Text must be UTF-8; a path keeps whatever bytes it was given.
  std::optional<ParseFailure> check_text(std::size_t level, const ArgSpec& arg,
                                         std::string_view text) {
    if (arg.type != ValueType::Text || utf8::is_valid(text)) return std::nullopt;
    return failure(FailureKind::BadValue, level, messages::invalid_utf8(arg));
  }

  // A conflict holds both ways, whichever argument declared it.
  std::optional<ParseFailure> check_conflicts(std::size_t level, const ArgSpec& arg) {
    const CommandSpec& command = *out_.path_[level].spec;
    for (const ArgSpec& other : command.args) {
      if (&other == &arg || !slot(level, other).given) continue;
      if (other.id == arg.conflicts_with || other.conflicts_with == arg.id) {
        return failure(FailureKind::Conflict, level, messages::cannot_be_used_with(arg, other));
      }
    }
    return std::nullopt;
  }

  // The words have run out for `command`.
  std::optional<ParseFailure> finish(const CommandSpec& command, std::size_t level,
                                     bool given_any_word, bool chose_subcommand) {
    // Comes before the required checks, which would otherwise turn an empty call into an error.
    if (command.help_when_empty && !given_any_word) {
      return informational(FailureKind::HelpWhenEmpty, help_text(path_to(level)));
    }
    // All missing arguments are collected so that one message names them together. The array holds
    // kMaxArgsPerCommand entries, a bound the command's table must keep.
    std::array<const ArgSpec*, kMaxArgsPerCommand> missing{};
    std::size_t missing_count = 0;
    for (const ArgSpec& arg : command.args) {
      if (arg.is_required && !slot(level, arg).given) missing[missing_count++] = &arg;
    }
    if (missing_count != 0) {
      return failure(FailureKind::MissingRequired, level,
                     messages::required_arguments_missing(
                         std::span<const ArgSpec* const>(missing.data(), missing_count)));
    }
    if (command.subcommand_required && !chose_subcommand) {
      return failure(FailureKind::SubcommandMissing, level,
                     messages::subcommand_required(usage_prefix(level), command.subcommands));
    }
    for (const ArgSpec& arg : command.args) {
      MatchedArg& value = slot(level, arg);
      if (value.given) continue;
      // A flag that was not typed still becomes present, because the conversion to a bool field
      // fails on an absent value.
      if (arg.form == ArgForm::Flag) {
        value.present = true;
      } else if (arg.default_value) {
        if (auto bad = store_value(level, arg, *arg.default_value)) return bad;
        // store_value marks the slot as given; this takes it back, so that a default is not
        // mistaken for a typed value.
        value.given = false;
      }
    }
    return std::nullopt;
  }

  // `help` under the command at `level`: its words are matched as those of any subcommand (its
  // own -h, "--", unknown options), then the names it collected choose whose help to show.
  std::optional<ParseFailure> match_help(std::size_t level, std::size_t first_word) {
    if (auto failure = match_command(kHelpCommand, kNoPosition, level + 1, first_word)) {
      return failure;
    }
    // The items are a span over the words, not over the slot. help_for_names can therefore
    // overwrite the level that `help` occupied while it is still reading the names.
    const MatchedArg& names = slot(level + 1, kHelpCommand.args[0]);
    return help_for_names(level, MatchedLevel(out_, level + 1).list_items(names));
  }

  // The help of the command at `level`, or of the subcommand that `names` lead to from there.
  // `help` names a subcommand of every command that has subcommands, as it does on the command
  // line, so `help help` shows what `help -h` shows.
  std::optional<ParseFailure> help_for_names(std::size_t level,
                                             std::span<const std::string_view> names) {
    // Without names the loop is skipped and the command at `level` itself is shown. For "vesk help
    // live start" the depth goes from 0 to 2, and the path then reads root, live, start.
    std::size_t depth = level;
    for (const std::string_view name : names) {
      const CommandSpec& current = *out_.path_[depth].spec;
      if (!current.subcommands.empty() && name == kHelpCommand.name) {
        out_.path_[++depth] = MatchedCommand{.spec = &kHelpCommand, .position = kNoPosition};
        continue;
      }
      const CommandSpec* named = find_subcommand(current, name);
      // Reported against the command reached so far, so the suggestion and the usage line belong
      // to that depth. `help` has no subcommands, so any name after "help help" ends here.
      if (named == nullptr) return unknown_subcommand(current, depth, name);
      out_.path_[++depth] = MatchedCommand{
          .spec = named, .position = static_cast<std::size_t>(named - current.subcommands.begin())};
    }
    return informational(FailureKind::HelpRequested, help_text(path_to(depth)));
  }

  std::optional<ParseFailure> unknown_subcommand(const CommandSpec& command, std::size_t level,
                                                 std::string_view word) {
    return failure(FailureKind::UnknownSubcommand, level,
                   messages::unrecognized_subcommand(word, similar_subcommand(command, word)));
  }

  std::optional<ParseFailure> unexpected(std::size_t level, std::string_view word) {
    return failure(FailureKind::UnexpectedArgument, level, messages::unexpected_argument(word));
  }

  // Every real failure gets the usage line of its level, while an informational text is already
  // complete and goes out unchanged.
  ParseFailure failure(FailureKind kind, std::size_t level, std::string_view text) {
    return ParseFailure{kind, messages::with_usage(text, usage_line(path_to(level)))};
  }

  static ParseFailure informational(FailureKind kind, std::string text) {
    return ParseFailure{kind, std::move(text)};
  }

  // `n` counts from zero over positionals and lists, skipping named arguments. Null means that
  // every slot is filled, which the caller reports as an unexpected word.
  static const ArgSpec* nth_positional(const CommandSpec& command, std::size_t n) {
    for (const ArgSpec& arg : command.args) {
      if (arg.is_named()) continue;
      if (n-- == 0) return &arg;
    }
    return nullptr;
  }

  // The index comes from the address of `arg`, so it must be a reference into the args table of
  // the command at `level`, not a copy.
  MatchedArg& slot(std::size_t level, const ArgSpec& arg) {
    const CommandSpec& command = *out_.path_[level].spec;
    return out_.path_[level].args[static_cast<std::size_t>(&arg - command.args.begin())];
  }

  // The returned path views path_specs_, which the next call overwrites, so it must be used at
  // once. `level` must stay below kMaxCommandDepth.
  CommandPath path_to(std::size_t level) {
    for (std::size_t i = 0; i <= level; ++i) path_specs_[i] = out_.path_[i].spec;
    return CommandPath{program_,
                       std::span<const CommandSpec* const>(path_specs_.data(), level + 1)};
  }

  std::string usage_prefix(std::size_t level) {
    std::string prefix(program_);
    for (std::size_t i = 1; i <= level; ++i) {
      prefix += ' ';
      prefix += out_.path_[i].spec->name;
    }
    return prefix;
  }

  const CommandSpec& root_;
  std::span<const std::string_view> words_;
  MatchResult& out_;
  std::string_view program_;
  std::array<const CommandSpec*, kMaxCommandDepth> path_specs_{};
};

std::optional<ParseFailure> match(CommandTree tree, std::span<const std::string_view> args,
                                  MatchResult& out) {
  return Matcher(tree.root(), args, out).run();
}

// "/opt/bin/vesk/" gives "vesk"; a word that is empty or only slashes falls back to the root's
// name. Otherwise the result is a view into the first word.
std::string_view program_name(const CommandSpec& root, std::span<const std::string_view> args) {
  if (args.empty()) return root.name;
  std::string_view program = args.front();
  while (!program.empty() && program.back() == '/') program.remove_suffix(1);
  if (const std::size_t slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? root.name : program;
}

// Uses the root's usage line whatever subcommand was chosen. The one-element path only has to live
// until the text is built.
std::string complete_with_usage(std::string_view text, const CommandSpec& root,
                                std::string_view program) {
  const CommandSpec* const root_only[] = {&root};
  return messages::with_usage(text, usage_line(CommandPath{program, root_only}));
}

std::string_view MatchedLevel::name() const {
  return result_->path_[level_].spec->name;
}

std::size_t MatchedLevel::position() const {
  return result_->path_[level_].position;
}

// Null means the command declares no such argument. One that is declared but has no value is still
// returned, so callers must also test "present".
const MatchedArg* MatchedLevel::find(std::string_view id) const {
  const MatchedCommand& command = result_->path_[level_];
  for (std::size_t i = 0; i < command.spec->args.size(); ++i) {
    if (command.spec->args[i].id == id) return &command.args[i];
  }
  return nullptr;
}

std::span<const std::string_view> MatchedLevel::list_items(const MatchedArg& arg) const {
  return result_->words_.subspan(arg.list_begin, arg.list_end - arg.list_begin);
}

// Absent at the deepest level matched, which tells the conversion that no subcommand was chosen
// there. The returned level refers to the same result and must not outlive it.
std::optional<MatchedLevel> MatchedLevel::subcommand() const {
  if (level_ + 1 >= result_->depth_) return std::nullopt;
  return MatchedLevel(*result_, level_ + 1);
}

}  // namespace vesk::cli::engine
