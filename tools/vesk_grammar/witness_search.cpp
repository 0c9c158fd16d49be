/*
 * Builds command lines from the old grammar, parses them with both trees, and keeps the first one
 * that breaks for each difference. LineMaker surrounds the words under test with what a command
 * requires, probes_of lists the ways to give one argument, and candidates_for picks the lines that
 * suit a difference. Runner does the parsing and counts every line against one limit shared by the
 * whole search. find_witnesses serves the declared breaking differences first, then sweeps the
 * commands that a change touches but no breaking difference covers.
 */
#include "witness_search.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "cli/engine/values.hpp"
#include "common/control_escapes.hpp"
#include "tree_parse.hpp"

namespace vesk::grammar_tool {

namespace {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::CommandTree;
using cli::engine::ValueType;

using Words = std::vector<std::string>;

// Values that a type reads, and some that it reads otherwise than a wider type does: a sign and
// a leading zero that a number drops, a number too large for 32 bits, a byte that is no text.
std::vector<std::string> values_of(ValueType type) {
  switch (type) {
    case ValueType::U32:
      // As numbers these all read as 1, but as text they stay three different words. So "+1" and
      // "01" reveal a change between number and text that "1" alone would hide.
      return {"1", "+1", "01"};
    case ValueType::U64:
      // 4294967296 is 2^32, one more than 32 bits can hold, so it shows a narrowing to U32.
      return {"1", "+1", "01", "4294967296"};
    case ValueType::Path:
      // The byte 0xFF occurs nowhere in valid UTF-8, which tells a path from a type that insists
      // on text; "x" tells it from a number.
      return {"1", "x", "\xff"};
    case ValueType::Text:
    case ValueType::Flag:
      break;
  }
  return {"1", "+1", "01", "x"};
}

// An empty list of names gives the root itself, and a name that is not found gives null. The
// pointer refers into the tree, which must outlive it.
const CommandSpec* command_at(const CommandSpec& root, const std::vector<std::string>& names) {
  const CommandSpec* command = &root;
  for (const std::string& name : names) {
    const CommandSpec* next = nullptr;
    for (const CommandSpec& sub : command->subcommands) {
      if (sub.name == name) next = &sub;
    }
    if (next == nullptr) return nullptr;
    command = next;
  }
  return command;
}

// Every word that gives `arg` once, in each form the engine reads, with `value`.
std::vector<Words> forms_of(const ArgSpec& arg, const std::string& value) {
  // For an argument "level" with short name l and value 1 the forms are --level 1, --level=1, -l
  // 1, -l1 and -l=1. The long form with separate words comes first, and callers that need just one
  // form take front(). A flag ignores the value.
  const std::string long_name = "--" + cli::engine::long_name(arg.id);
  const std::string short_name = arg.short_name ? std::string{'-', arg.short_name} : "";
  if (arg.form == ArgForm::Flag) {
    std::vector<Words> forms{{long_name}};
    if (!short_name.empty()) forms.push_back({short_name});
    return forms;
  }
  std::vector<Words> forms{{long_name, value}, {long_name + "=" + value}};
  if (!short_name.empty()) {
    forms.push_back({short_name, value});
    forms.push_back({short_name + value});
    forms.push_back({short_name + "=" + value});
  }
  return forms;
}

// A line of the command at `names`: its required arguments (except `left_out`), the positionals
// as `positional_words` fill them, `extra` words, then what a required subcommand needs.
class LineMaker {
 public:
  // The names are copied, but the root is held by reference and command_ points into it, so the
  // tree must outlive the maker.
  LineMaker(const CommandSpec& root, const std::vector<std::string>& names)
      : root_(root), names_(names), command_(command_at(root, names)) {}

  // Null when the names lead to no command. The other methods dereference it unchecked, so callers
  // test this first.
  const CommandSpec* command() const { return command_; }

  // `first_names` replaces the names that lead to the command (an alias in place of a name).
  Words line(std::string_view left_out, const std::vector<std::string>& positional_words,
             const Words& extra, const std::vector<std::string>* first_names = nullptr) const {
    Words words{std::string(root_.name)};
    // Replacing the names changes only the words; what the line requires still comes from the
    // command found by its real names.
    const auto& names = first_names != nullptr ? *first_names : names_;
    words.insert(words.end(), names.begin(), names.end());
    // Named arguments and extra words go before the positionals, because those may begin with
    // "--", after which no word is read as an option.
    append_required_named(*command_, left_out, words);
    words.insert(words.end(), extra.begin(), extra.end());
    words.insert(words.end(), positional_words.begin(), positional_words.end());
    append_subcommand_tail(*command_, words);
    return words;
  }

  // The positional values up to the last required one, each the number of its place (a value
  // that every type reads), with `replacement` at `at`; `at` past the last required one extends
  // the fill to it.
  std::vector<std::string> positionals(std::optional<std::size_t> at = std::nullopt,
                                       const std::string& replacement = {},
                                       std::optional<std::size_t> fill_to = std::nullopt) const {
    std::vector<const ArgSpec*> slots;
    for (const ArgSpec& arg : command_->args) {
      if (!arg.is_named()) slots.push_back(&arg);
    }
    // One past the last required place, so optional places before it are filled as well: for
    // required, optional, required, all three get a value.
    std::size_t count = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i]->is_required) count = i + 1;
    }
    if (at) count = std::max(count, *at + 1);
    // Clamped to the places there are, so a caller may pass the number of all arguments, named
    // ones included. The place in `at` is not clamped and must be that of a real positional.
    if (fill_to) count = std::max(count, std::min(*fill_to, slots.size()));
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
      words.push_back(at && *at == i ? replacement : std::to_string(i + 1));
    }
    // A first positional that looks like an option needs "--" before it.
    if (!words.empty() && words.front().starts_with('-')) words.insert(words.begin(), "--");
    return words;
  }

 private:
  static void append_required_named(const CommandSpec& command, std::string_view left_out,
                                    Words& words) {
    for (const ArgSpec& arg : command.args) {
      // The argument under test is skipped here because the caller either passes it in the extra
      // words or wants it missing; otherwise it would be given twice.
      if (!arg.is_named() || !arg.is_required || arg.id == left_out) continue;
      const Words given = forms_of(arg, "1").front();
      words.insert(words.end(), given.begin(), given.end());
    }
  }

  // A command that requires a subcommand gets its first listed one, with what that one requires.
  static void append_subcommand_tail(const CommandSpec& command, Words& words) {
    if (!command.subcommand_required || command.subcommands.empty()) return;
    // The first visible subcommand wins; the first one listed serves only when all are hidden.
    const CommandSpec* chosen = &command.subcommands[0];
    for (const CommandSpec& sub : command.subcommands) {
      if (!sub.hidden) {
        chosen = &sub;
        break;
      }
    }
    words.emplace_back(chosen->name);
    append_required_named(*chosen, {}, words);
    std::size_t place = 0;
    // Same rule as in positionals: the place of the last required one, with every place before it
    // filled.
    std::size_t required = 0;
    for (const ArgSpec& arg : chosen->args) {
      if (arg.is_named()) continue;
      ++place;
      if (arg.is_required) required = place;
    }
    for (std::size_t i = 0; i < required; ++i) words.push_back(std::to_string(i + 1));
    // The chosen subcommand may itself require one, so this goes down until a level requires none.
    append_subcommand_tail(*chosen, words);
  }

  const CommandSpec& root_;
  std::vector<std::string> names_;
  const CommandSpec* command_;
};

// A line to try, and the same line without what the difference concerns: a witness must break
// where its control does not, so that a line is not credited to the wrong difference.
struct Candidate {
  Words line;
  // Empty where there is nothing to compare with; the line is then judged alone.
  std::optional<Words> control;
};

std::vector<Candidate> probes_of(const LineMaker& maker, const ArgSpec& arg) {
  std::vector<Candidate> candidates;
  // If the argument is required, the old grammar refuses this control. That does not count as a
  // break, so the line itself still gets its turn.
  const Words control = maker.line(arg.id, maker.positionals(), {});
  if (arg.is_named()) {
    for (const std::string& value : values_of(arg.type)) {
      for (const Words& form : forms_of(arg, value)) {
        candidates.push_back({maker.line(arg.id, maker.positionals(), form), control});
      }
      // A flag takes no value, so further rounds would only repeat the same forms.
      if (arg.form == ArgForm::Flag) break;
    }
    return candidates;
  }
  // The place is found by comparing addresses, so the argument must be a reference into the
  // maker's own command and not a copy.
  std::size_t place = 0;
  for (const ArgSpec& other : maker.command()->args) {
    if (&other == &arg) break;
    if (!other.is_named()) ++place;
  }
  for (const std::string& value : values_of(arg.type)) {
    candidates.push_back({maker.line(arg.id, maker.positionals(place, value), {}), std::nullopt});
  }
  // A list of one item means the same as a single value of that text, so only a second item can
  // show that a list became a single value.
  if (arg.form == ArgForm::List) {
    std::vector<std::string> two = maker.positionals(place, "1");
    two.push_back("2");
    candidates.push_back({maker.line(arg.id, two, {}), std::nullopt});
  }
  return candidates;
}

// Rules whose break shows when something is not given. For these candidates_for makes lines that
// leave the argument out instead of trying values for it.
bool absence_rule(const std::string& rule) {
  return rule.starts_with("default-") || rule == "made-required" ||
         rule == "required-argument-added" || rule == "subcommand-required" ||
         rule == "help-when-empty-added";
}

std::vector<Candidate> candidates_for(const CommandSpec& old_root, const Difference& difference) {
  const LineMaker maker(old_root, difference.command_path);
  // A command that the old grammar lacks has no old lines to break, so its difference stays
  // without a witness.
  if (maker.command() == nullptr) return {};
  std::vector<Candidate> candidates;
  const auto plain = [&](Words line) { candidates.push_back({std::move(line), std::nullopt}); };
  // The special markers in the argument member are handled before it is looked up as an argument
  // id further down.
  if (difference.argument == "version") {
    plain(maker.line({}, {}, {"--version"}));
    plain(maker.line({}, {}, {"-V"}));
    return candidates;
  }
  if (difference.argument.starts_with("alias:")) {
    std::vector<std::string> through_alias = difference.command_path;
    // Drops the six characters of "alias:" and puts the alias in place of the last name: path a, b
    // with "alias:c" runs a c. The path must not be empty here.
    through_alias.back() = difference.argument.substr(6);
    plain(maker.line({}, maker.positionals(), {}, &through_alias));
    return candidates;
  }
  if (difference.argument == "positionals") {
    // Every place is filled, optional ones too, so that a change in the order or number of places
    // can show.
    plain(maker.line({}, maker.positionals(std::nullopt, {}, maker.command()->args.size()), {}));
    return candidates;
  }
  if (absence_rule(difference.rule)) {
    Words names_only{std::string(old_root.name)};
    names_only.insert(names_only.end(), difference.command_path.begin(),
                      difference.command_path.end());
    if (difference.rule == "help-when-empty-added" || difference.rule == "subcommand-required") {
      plain(names_only);
      // "--" ends the options and names no subcommand: a word, so no help when empty.
      names_only.emplace_back("--");
      if (difference.rule == "subcommand-required") plain(names_only);
    }
    // All else that is required is present, so the line turns on the missing argument. If the old
    // command has no named argument of that id, nothing is left out.
    plain(maker.line(difference.argument, maker.positionals(), {}));
    return candidates;
  }
  const ArgSpec* arg = nullptr;
  const ArgSpec* other = nullptr;
  for (const ArgSpec& each : maker.command()->args) {
    if (each.id == difference.argument) arg = &each;
    if (each.id == difference.other_argument) other = &each;
  }
  // With no old argument to vary, the command with just its required arguments is the one line to
  // try.
  if (arg == nullptr) {
    plain(maker.line({}, maker.positionals(), {}));
    return candidates;
  }
  // The difference concerns two arguments together. The control gives only the first, so a line
  // that already breaks without the second is not credited to the pair.
  if (other != nullptr) {
    Words both = forms_of(*arg, "1").front();
    const Words second = forms_of(*other, "1").front();
    both.insert(both.end(), second.begin(), second.end());
    candidates.push_back({maker.line(arg->id, maker.positionals(), both),
                          maker.line(arg->id, maker.positionals(), forms_of(*arg, "1").front())});
    return candidates;
  }
  return probes_of(maker, *arg);
}

// The outcome as a witness shows it: the record's text form, or the failure's kind and the first
// paragraph of its message on one line.
std::string shown(const TreeOutcome& outcome) {
  if (outcome.is_record()) return escape_controls(text_of(outcome));
  const std::string& whole = outcome.failure->message;
  std::string message;
  // Ends at the first empty line. A single line break becomes one space and swallows the indent
  // after it, so "a", a break and "  b" give "a b".
  for (std::size_t at = 0; at < whole.size() && whole.compare(at, 2, "\n\n") != 0; ++at) {
    if (whole[at] != '\n') {
      message += whole[at];
      continue;
    }
    message += ' ';
    while (at + 1 < whole.size() && whole[at + 1] == ' ') ++at;
  }
  return std::string(cli::to_string(outcome.failure->kind)) + ": " + escape_controls(message);
}

// Holds both trees and the running count, so one instance must serve a whole search for the limit
// to cover all of it.
class Runner {
 public:
  Runner(CommandTree old_tree, CommandTree new_tree, std::size_t max_lines)
      : old_(old_tree), new_(new_tree), max_lines_(max_lines) {}

  WitnessSearch progress() const { return search_; }

  // The witness that `line` is, or nothing; nothing at all once the limit is reached.
  std::optional<Witness> witness(const Words& line) {
    // Tested before counting, so lines_run never passes the limit. The flag is set only when a
    // further line was wanted: a search that needs exactly max_lines lines is not marked as
    // stopped.
    if (search_.lines_run >= max_lines_) {
      search_.stopped_at_limit = true;
      return std::nullopt;
    }
    ++search_.lines_run;
    // These views point into the caller's words, which stay alive through both parses.
    const std::vector<std::string_view> args(line.begin(), line.end());
    const TreeOutcome before = parse_with(old_, args);
    // A line the old grammar refuses cannot break, so the new tree is not run for it, though it
    // has been counted.
    if (!accepted(before)) return std::nullopt;
    const TreeOutcome after = parse_with(new_, args);
    if (reads_the_same(before, after)) return std::nullopt;
    return Witness{line, shown(before), shown(after)};
  }

  // Controls are run through witness too and use up the same limit. Once that is reached a control
  // looks unbroken, but its line then yields nothing either, so no false witness comes out.
  std::optional<Witness> first_witness(const std::vector<Candidate>& candidates) {
    for (const Candidate& candidate : candidates) {
      if (candidate.control && witness(*candidate.control)) continue;
      if (auto found = witness(candidate.line)) return found;
    }
    return std::nullopt;
  }

 private:
  static bool accepted(const TreeOutcome& outcome) {
    // Help and version requests arrive as failures of an informational kind, although the line did
    // what was asked.
    return outcome.is_record() || cli::is_informational(outcome.failure->kind);
  }

  static bool reads_the_same(const TreeOutcome& before, const TreeOutcome& after) {
    if (before.is_record()) return means_the_same(before, after);
    // For help and version only the kind is compared, so a changed wording is not a break.
    return after.failure && after.failure->kind == before.failure->kind;
  }

  CommandTree old_;
  CommandTree new_;
  std::size_t max_lines_;
  WitnessSearch search_;
};

// Lists a parent before its subcommands. One path is shared by the whole recursion, and each push
// is undone by a pop, so the caller gets its list back unchanged.
void every_command(const CommandSpec& command, std::vector<std::string>& names,
                   std::vector<std::vector<std::string>>& out) {
  out.push_back(names);
  for (const CommandSpec& sub : command.subcommands) {
    names.emplace_back(sub.name);
    every_command(sub, names, out);
    names.pop_back();
  }
}

std::string joined(const std::vector<std::string>& names, std::string_view root_name) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  return out.empty() ? std::string(root_name) : out;
}

// No controls here: the sweep concerns no single argument, so a break anywhere on the line counts.
std::vector<Candidate> sweep_of(const CommandSpec& root, const std::vector<std::string>& names) {
  std::vector<Candidate> candidates;
  for (Words& line : probe_lines(root, names))
    candidates.push_back({std::move(line), std::nullopt});
  return candidates;
}

}  // namespace

std::vector<std::vector<std::string>> probe_lines(const CommandSpec& root,
                                                  const std::vector<std::string>& names) {
  const LineMaker maker(root, names);
  std::vector<Words> lines;
  if (maker.command() == nullptr) return lines;
  Words names_only{std::string(root.name)};
  names_only.insert(names_only.end(), names.begin(), names.end());
  // For a command that declares nothing, this line and the next two are the same; a sweep runs and
  // counts each of them.
  lines.push_back(names_only);
  lines.push_back(maker.line({}, maker.positionals(), {}));
  lines.push_back(
      maker.line({}, maker.positionals(std::nullopt, {}, maker.command()->args.size()), {}));
  for (const ArgSpec& arg : maker.command()->args) {
    for (Candidate& candidate : probes_of(maker, arg)) lines.push_back(std::move(candidate.line));
  }
  return lines;
}

// Differences are served in their given order, so a tight limit is spent on the declared ones
// before the sweep gets any lines.
WitnessSearch find_witnesses(std::vector<Difference>& differences, CommandTree old_tree,
                             CommandTree new_tree, std::size_t max_lines) {
  Runner runner(old_tree, new_tree, max_lines);
  // A line of a command passes through its parents and the subcommands it requires, so a
  // difference declared at any of those may show on it.
  const auto related = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Two paths are related when one begins with the other: "a" with "a b", but not "a b" with "a
    // c". The root's empty path is related to every command.
    const std::size_t common = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
  };
  std::vector<std::vector<std::string>> explained;
  std::vector<std::vector<std::string>> changed;
  for (Difference& difference : differences) {
    // A cosmetic difference moves nothing about parsing.
    if (difference.impact != Impact::Cosmetic) changed.push_back(difference.command_path);
    if (difference.impact != Impact::Breaking) continue;
    difference.witness = runner.first_witness(candidates_for(old_tree.root(), difference));
    // Counted as explained even when no witness was found. A version difference is left out, since
    // it says nothing about the command's other lines and must not keep them from the sweep.
    if (difference.argument != "version") explained.push_back(difference.command_path);
  }
  const auto any_related = [&](const auto& paths, const std::vector<std::string>& command) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const auto& path) { return related(path, command); });
  };
  std::vector<std::vector<std::string>> commands;
  std::vector<std::string> names;
  every_command(old_tree.root(), names, commands);
  std::vector<Difference> unexplained;
  for (const std::vector<std::string>& command : commands) {
    // A breaking difference at the root is related to every command, so unless it concerns the
    // version it leaves nothing to sweep.
    if (!any_related(changed, command) || any_related(explained, command)) continue;
    // The sweep ends at the first break, so a command adds at most one such difference.
    if (auto witness = runner.first_witness(sweep_of(old_tree.root(), command))) {
      unexplained.push_back(Difference{
          .impact = Impact::Breaking,
          .rule = "reads-otherwise",
          .path = joined(command, old_tree.root().name),
          .sentence = "A command line of the old grammar is refused or read otherwise, and no "
                      "declared difference accounts for it.",
          .command_path = command,
          .witness = std::move(witness)});
    }
  }
  // Added after the declared ones, in the order of the old tree. The vector may reallocate here,
  // so references into it from before the call may no longer hold.
  differences.insert(differences.end(), std::make_move_iterator(unexplained.begin()),
                     std::make_move_iterator(unexplained.end()));
  return runner.progress();
}

}  // namespace vesk::grammar_tool
