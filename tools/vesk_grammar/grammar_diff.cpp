/*
 * Compares two grammars declaration by declaration and collects what changed in one flat list.
 * Comparison::commands takes a pair of commands and checks their settings, then their arguments,
 * then their subcommands, where it is called again for each pair of the same name. Arguments are
 * paired by identifier and subcommands by name; what finds no partner is looked at as a rename, a
 * removal or an addition. Every finding goes through add into found_, which take hands out at the
 * end. The working sets hold views into the two specifications, while the results own their
 * strings.
 */
#include "grammar_diff.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "cli/engine/values.hpp"
#include "grammar_model.hpp"

namespace vesk::grammar_tool {

namespace {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::ValueType;

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

// The name in effect, whether declared or derived. Comparing these means that spelling out the
// name that the identifier would give anyway is no difference.
std::string value_name_of(const ArgSpec& arg) {
  return arg.declared_value_name.empty() ? cli::engine::value_name(arg.id)
                                         : std::string(arg.declared_value_name);
}

// How the argument is written: "--period", or "<ID>" for a positional.
std::string written(const ArgSpec& arg) {
  if (arg.is_named()) return "--" + cli::engine::long_name(arg.id);
  return "<" + value_name_of(arg) + ">";
}

std::string kind_of(const ArgSpec& arg) {
  switch (arg.form) {
    case ArgForm::Option:
      return "option";
    case ArgForm::Flag:
      return "flag";
    case ArgForm::List:
      return "list";
    case ArgForm::Positional:
      break;
  }
  return "positional argument";
}

// The identifier is what makes an argument the same one in both grammars: a new form, type or
// short name is compared within the pair, while a new identifier leaves the old argument without a
// partner. The pointer leads into command.args and is null when nothing matches.
const ArgSpec* find_argument(const CommandSpec& command, std::string_view id) {
  for (const ArgSpec& arg : command.args) {
    if (arg.id == id) return &arg;
  }
  return nullptr;
}

// Looks at the primary name only. Keeping aliases apart in find_by_alias lets subcommands tell a
// command that kept its name from one whose old name lives on as an alias.
const CommandSpec* find_by_name(const CommandSpec& command, std::string_view name) {
  for (const CommandSpec& sub : command.subcommands) {
    if (sub.name == name) return &sub;
  }
  return nullptr;
}

const CommandSpec* find_by_alias(const CommandSpec& command, std::string_view name) {
  for (const CommandSpec& sub : command.subcommands) {
    if (std::find(sub.aliases.begin(), sub.aliases.end(), name) != sub.aliases.end()) return &sub;
  }
  return nullptr;
}

// The place counts from 0 over the arguments that are not named, so among --all, src and dst the
// place of dst is 1. There is no value for an identifier that is absent or belongs to a named
// argument.
std::optional<std::size_t> positional_index(const CommandSpec& command, std::string_view id) {
  std::size_t index = 0;
  for (const ArgSpec& arg : command.args) {
    if (arg.is_named()) continue;
    if (arg.id == id) return index;
    ++index;
  }
  return std::nullopt;
}

// Every pair of arguments that rule each other out, the smaller identifier first.
std::set<std::pair<std::string_view, std::string_view>> conflicts_of(const CommandSpec& command) {
  std::set<std::pair<std::string_view, std::string_view>> pairs;
  for (const ArgSpec& arg : command.args) {
    // Without this, an argument that declares no conflict would be paired with the empty
    // identifier.
    if (arg.conflicts_with.empty()) continue;
    // Sorting makes it irrelevant which side declares the conflict: whether from names to or to
    // names from, the entry is (from, to), and moving the declaration across is no difference. If
    // both declare it, the set keeps one entry.
    pairs.insert(std::minmax(arg.id, arg.conflicts_with));
  }
  return pairs;
}

// The rank of a value type among those that accept more words: u32 < u64, text < path. Types
// that are not ranked against each other read words otherwise.
bool widens(ValueType from, ValueType to) {
  // Equal types give false, and so does the opposite direction, which lets argument_pair ask both
  // ways round.
  return (from == ValueType::U32 && to == ValueType::U64) ||
         (from == ValueType::Text && to == ValueType::Path);
}

class Comparison {
 public:
  // Moves the list out and leaves the object without its findings, so it belongs after the last
  // call of commands.
  std::vector<Difference> take() { return std::move(found_); }

  // names is the command's path below the root and is empty for the root itself, whose differences
  // are filed under root_name instead. The same names become command_path in each difference, so
  // the root's name must not be put into them.
  void commands(const CommandSpec& old_command, const CommandSpec& new_command,
                const std::vector<std::string>& names, std::string_view root_name) {
    const std::string path = names.empty() ? std::string(root_name) : joined(names);
    settings(old_command, new_command, names, path);
    arguments(old_command, new_command, names, path);
    subcommands(old_command, new_command, names, root_name);
  }

 private:
  // Callers pass argument only with breaking differences, and not with all of those. It is usually
  // an old argument's identifier, but settings passes "version" or "alias:" followed by the alias,
  // and positional_order passes "positionals", so a reader of the field has to know these forms. A
  // new required argument has no old identifier and leaves it empty.
  void add(Impact impact, std::string rule, std::string path, std::string sentence,
           const std::vector<std::string>& names, std::string argument = {},
           std::string other = {}) {
    found_.push_back(Difference{.impact = impact,
                                .rule = std::move(rule),
                                .path = std::move(path),
                                .sentence = std::move(sentence),
                                .command_path = names,
                                .argument = std::move(argument),
                                .other_argument = std::move(other)});
  }

  void settings(const CommandSpec& o, const CommandSpec& n, const std::vector<std::string>& names,
                const std::string& path) {
    if (o.about_text != n.about_text) {
      add(Impact::Cosmetic, "about-changed", path, "The about text changed.", names);
    }
    if (o.hidden != n.hidden) {
      add(Impact::Cosmetic, n.hidden ? "command-hidden" : "command-shown", path,
          n.hidden ? "The command is no longer listed in its parent's help; it is still accepted."
                   : "The command is now listed in its parent's help.",
          names);
    }
    if (o.help_when_empty != n.help_when_empty) {
      if (n.help_when_empty) {
        add(Impact::Breaking, "help-when-empty-added", path,
            "The command given no word now prints its help instead of being parsed.", names);
      } else {
        add(Impact::Compatible, "help-when-empty-removed", path,
            "The command given no word is now parsed instead of printing its help.", names);
      }
    }
    if (o.subcommand_required != n.subcommand_required) {
      if (n.subcommand_required) {
        add(Impact::Breaking, "subcommand-required", path,
            "The command now requires a subcommand; a command line that names none is refused.",
            names);
      } else {
        add(Impact::Compatible, "subcommand-optional", path,
            "The command no longer requires a subcommand.", names);
      }
    }
    // An empty version means that the command has none, so losing it takes -V and --version away.
    // Between two versions only the printed text differs, not the parsing.
    if (o.version != n.version) {
      if (n.version.empty()) {
        add(Impact::Breaking, "version-removed", path,
            "The command has no version any more; -V and --version are refused.", names, "version");
      } else if (o.version.empty()) {
        add(Impact::Compatible, "version-added", path, "The command now prints a version.", names);
      } else {
        add(Impact::Cosmetic, "version-changed", path,
            "The version changed from " + std::string(o.version) + " to " + std::string(n.version) +
                ".",
            names);
      }
    }
    // Aliases are compared as sets, so their order does not matter. Replacing ls by list gives two
    // differences: alias-removed for ls from this loop and alias-added for list from the next.
    for (const std::string_view alias : o.aliases) {
      if (std::find(n.aliases.begin(), n.aliases.end(), alias) != n.aliases.end()) continue;
      add(Impact::Breaking, "alias-removed", path + " (alias " + std::string(alias) + ")",
          "The alias " + std::string(alias) + " is gone; a command line that uses it is refused.",
          names, "alias:" + std::string(alias));
    }
    for (const std::string_view alias : n.aliases) {
      if (std::find(o.aliases.begin(), o.aliases.end(), alias) != o.aliases.end()) continue;
      add(Impact::Compatible, "alias-added", path + " (alias " + std::string(alias) + ")",
          "The alias " + std::string(alias) + " now names the command.", names);
    }
  }

  void arguments(const CommandSpec& o, const CommandSpec& n, const std::vector<std::string>& names,
                 const std::string& path) {
    // The new arguments already claimed as successors. Each can be claimed once, and the loop over
    // the new arguments passes over it: if the text options a and b go and the text option c
    // comes, a is renamed to c, b is removed, and c is not reported as added.
    std::set<std::string_view> renamed_to;
    for (const ArgSpec& old_arg : o.args) {
      const std::string here = path + " " + written(old_arg);
      const ArgSpec* new_arg = find_argument(n, old_arg.id);
      if (new_arg == nullptr) {
        const ArgSpec* successor = renamed(old_arg, o, n, renamed_to);
        if (successor != nullptr) {
          renamed_to.insert(successor->id);
          add(Impact::Breaking, "argument-renamed", here,
              "The " + kind_of(old_arg) + " " + written(old_arg) + " is now " +
                  written(*successor) + "; a command line that gives " + written(old_arg) +
                  " is refused or read otherwise.",
              names, std::string(old_arg.id));
        } else {
          add(Impact::Breaking, "argument-removed", here,
              "The " + kind_of(old_arg) + " " + written(old_arg) +
                  " is gone; a command line that gives it is refused.",
              names, std::string(old_arg.id));
        }
        // An argument without a partner gets just the one difference above, since argument_pair
        // needs the same identifier on both sides.
        continue;
      }
      argument_pair(old_arg, *new_arg, names, here);
    }
    for (const ArgSpec& new_arg : n.args) {
      if (find_argument(o, new_arg.id) != nullptr || renamed_to.contains(new_arg.id)) continue;
      const std::string here = path + " " + written(new_arg);
      if (new_arg.is_required) {
        add(Impact::Breaking, "required-argument-added", here,
            "The new " + kind_of(new_arg) + " " + written(new_arg) +
                " is required; a command line without it is refused.",
            names);
      } else {
        add(Impact::Compatible, "argument-added", here,
            "The " + kind_of(new_arg) + " " + written(new_arg) + " is new and optional.", names);
      }
    }
    const auto old_conflicts = conflicts_of(o);
    const auto new_conflicts = conflicts_of(n);
    for (const auto& pair : new_conflicts) {
      const ArgSpec* first = find_argument(o, pair.first);
      const ArgSpec* second = find_argument(o, pair.second);
      // A conflict that involves a new argument breaks nothing, since no old line could give both;
      // the lookup in the old command returns null for it. The test also guards the dereferences
      // below.
      if (old_conflicts.contains(pair) || first == nullptr || second == nullptr) continue;
      add(Impact::Breaking, "conflict-added", path + " " + written(*first),
          written(*first) + " and " + written(*second) +
              " now rule each other out; a command line that gives both is refused.",
          names, std::string(pair.first), std::string(pair.second));
    }
    for (const auto& pair : old_conflicts) {
      const ArgSpec* first = find_argument(o, pair.first);
      const ArgSpec* second = find_argument(o, pair.second);
      if (new_conflicts.contains(pair) || first == nullptr || second == nullptr) continue;
      add(Impact::Compatible, "conflict-removed", path + " " + written(*first),
          written(*first) + " and " + written(*second) + " may now be given together.", names);
    }
    positional_order(o, n, names, path);
    named_order(o, n, names, path);
  }

  // The options and flags that both declare, listed in another order in help and records.
  void named_order(const CommandSpec& o, const CommandSpec& n,
                   const std::vector<std::string>& names, const std::string& path) {
    // Keeps the identifiers that are named arguments on both sides, in the order of from. Called
    // both ways round it gives two lists with the same members, so only order can set them apart:
    // --a --b --c against --c --a --d compares a, c with c, a. Adding or removing an option alone
    // changes nothing here.
    const auto common_named = [](const CommandSpec& from, const CommandSpec& other) {
      std::vector<std::string_view> ids;
      for (const ArgSpec& arg : from.args) {
        const ArgSpec* there = find_argument(other, arg.id);
        if (arg.is_named() && there != nullptr && there->is_named()) ids.push_back(arg.id);
      }
      return ids;
    };
    if (common_named(o, n) != common_named(n, o)) {
      add(Impact::Cosmetic, "options-reordered", path,
          "The options and flags are listed in another order.", names);
    }
  }

  // A removed argument and an added one of the same form and type in the same command: read as
  // one argument under a new name.
  static const ArgSpec* renamed(const ArgSpec& old_arg, const CommandSpec& o, const CommandSpec& n,
                                const std::set<std::string_view>& taken) {
    // The first fit in declaration order wins. Form and type must both match, so a text option is
    // not taken for the successor of a flag or of a u32 option. A null result makes the caller
    // report a removal.
    for (const ArgSpec& candidate : n.args) {
      if (find_argument(o, candidate.id) != nullptr || taken.contains(candidate.id)) continue;
      if (candidate.form == old_arg.form && candidate.type == old_arg.type) return &candidate;
    }
    return nullptr;
  }

  void argument_pair(const ArgSpec& o, const ArgSpec& n, const std::vector<std::string>& names,
                     const std::string& here) {
    const std::string id(o.id);
    const std::string what = kind_of(o) + " " + written(o);
    if (o.form != n.form) {
      add(Impact::Breaking, "form-changed", here,
          "The " + what + " is now a " + kind_of(n) + "; command lines that give it as a " +
              kind_of(o) + " are refused or read otherwise.",
          names, id);
      // Stopping here keeps one change from being reported again by the later checks: a flag that
      // becomes a text option has another type as well.
      return;
    }
    if (o.type != n.type) {
      if (widens(o.type, n.type)) {
        add(Impact::Compatible, "type-widened", here,
            "The " + what + " now takes any " + std::string(type_name(n.type)) +
                " value, where it took " + std::string(type_name(o.type)) + ".",
            names);
      } else {
        // Asking the other way round picks the rule: u64 to u32 is type-narrowed because u32 to
        // u64 widens, while text to u32 widens in neither direction and is type-changed.
        add(Impact::Breaking, widens(n.type, o.type) ? "type-narrowed" : "type-changed", here,
            "The " + what + " now takes " + std::string(type_name(n.type)) + " where it took " +
                std::string(type_name(o.type)) + "; some values are refused or read otherwise.",
            names, id);
      }
    }
    if (o.short_name != n.short_name) {
      // A short name of 0 means none. The two differ here, so at most one is 0, and the last
      // branch below has a character on both sides.
      const std::string old_short = o.short_name ? std::string{'-', o.short_name} : "";
      const std::string new_short = n.short_name ? std::string{'-', n.short_name} : "";
      if (n.short_name == 0) {
        add(Impact::Breaking, "short-name-removed", here,
            "The short name " + old_short + " is gone; a command line that uses it is refused.",
            names, id);
      } else if (o.short_name == 0) {
        add(Impact::Compatible, "short-name-added", here,
            "The " + what + " may now be given as " + new_short + ".", names);
      } else {
        add(Impact::Breaking, "short-name-changed", here,
            "The short name " + old_short + " is now " + new_short + "; a command line that uses " +
                old_short + " is refused.",
            names, id);
      }
    }
    if (o.is_required != n.is_required) {
      if (n.is_required) {
        add(Impact::Breaking, "made-required", here,
            "The " + what + " is now required; a command line without it is refused.", names, id);
      } else {
        add(Impact::Compatible, "made-optional", here, "The " + what + " is no longer required.",
            names);
      }
    }
    // These are optionals, so an empty default is not the same as no default: shown prints a pair
    // of quotes for the first and none for the second. Two absent defaults are equal, so at most
    // one side lacks a value when the rule is chosen.
    if (o.default_value != n.default_value) {
      const auto shown = [](const std::optional<std::string_view>& value) {
        return value ? "\"" + std::string(*value) + "\"" : std::string("none");
      };
      const std::string rule = !o.default_value   ? "default-added"
                               : !n.default_value ? "default-removed"
                                                  : "default-changed";
      add(Impact::Breaking, rule, here,
          "The default of the " + what + " is now " + shown(n.default_value) + ", where it was " +
              shown(o.default_value) + "; a command line without it gets the new default.",
          names, id);
    }
    if (value_name_of(o) != value_name_of(n) && o.takes_value() && n.takes_value()) {
      add(Impact::Cosmetic, "value-name-changed", here,
          "The value name " + value_name_of(o) + " is now " + value_name_of(n) + ".", names);
    }
    if (o.help_text != n.help_text) {
      add(Impact::Cosmetic, "help-changed", here, "The help text of the " + what + " changed.",
          names);
    }
  }

  // Reports the first positional that moved and stops, because one insertion shifts every one
  // behind it. When src, dst becomes mode, src, dst, only src is reported, from place 1 to place
  // 2.
  void positional_order(const CommandSpec& o, const CommandSpec& n,
                        const std::vector<std::string>& names, const std::string& path) {
    for (const ArgSpec& arg : o.args) {
      if (arg.is_named()) continue;
      const auto before = positional_index(o, arg.id);
      const auto after = positional_index(n, arg.id);
      // after is empty when the argument is gone or has become a named one, which arguments and
      // argument_pair report themselves.
      if (!after || before == after) continue;
      add(Impact::Breaking, "positionals-reordered", path,
          "The positional argument " + written(arg) + " moved from place " +
              std::to_string(*before + 1) + " to place " + std::to_string(*after + 1) +
              "; a command line that fills the places is read otherwise.",
          names, "positionals");
      return;
    }
  }

  void subcommands(const CommandSpec& o, const CommandSpec& n,
                   const std::vector<std::string>& names, std::string_view root_name) {
    std::vector<std::string_view> kept_order_old;
    for (const CommandSpec& old_sub : o.subcommands) {
      // A fresh copy for each subcommand, so that siblings do not pile up in the path: below live,
      // start gives "live start".
      std::vector<std::string> sub_names = names;
      sub_names.emplace_back(old_sub.name);
      const std::string path = joined(sub_names);
      // The name is tried before the aliases, and only a pair of the same name is descended into.
      // A renamed or removed command gets one difference, with none for the subcommands below it.
      if (const CommandSpec* same = find_by_name(n, old_sub.name)) {
        kept_order_old.push_back(old_sub.name);
        commands(old_sub, *same, sub_names, root_name);
        continue;
      }
      if (const CommandSpec* successor = find_by_alias(n, old_sub.name)) {
        add(Impact::Breaking, "command-renamed", path,
            "The command is now " + std::string(successor->name) + ", with " +
                std::string(old_sub.name) +
                " as an alias; its command lines are accepted but read as the other command's.",
            sub_names);
        continue;
      }
      add(Impact::Breaking, "command-removed", path,
          "The command is gone; a command line that names it is refused.", sub_names);
    }
    std::vector<std::string_view> kept_order_new;
    for (const CommandSpec& new_sub : n.subcommands) {
      if (find_by_name(o, new_sub.name) != nullptr) {
        kept_order_new.push_back(new_sub.name);
        continue;
      }
      // A name that the old grammar took as an alias was accepted already, so it is no new
      // command. When list with the alias ls becomes ls with the alias list, the loop above has
      // reported the rename.
      if (find_by_alias(o, new_sub.name) != nullptr) continue;
      std::vector<std::string> sub_names = names;
      sub_names.emplace_back(new_sub.name);
      add(Impact::Compatible, "command-added", joined(sub_names), "The command is new.", sub_names);
    }
    // Both lists hold just the names found in both grammars, so they can differ only in order; an
    // added or removed subcommand is in neither.
    if (kept_order_old != kept_order_new) {
      add(Impact::Cosmetic, "commands-reordered",
          names.empty() ? std::string(root_name) : joined(names),
          "The subcommands are listed in another order.", names);
    }
  }

  // Filled in the order of discovery: a command's settings, its arguments, then its subcommands,
  // where the added ones follow those of the old grammar.
  std::vector<Difference> found_;
};

}  // namespace

// With no default branch, a compiler that checks switches can point out a new enumerator. The
// empty string is left for values outside the enumeration.
std::string_view impact_name(Impact impact) {
  switch (impact) {
    case Impact::Breaking:
      return "breaking";
    case Impact::Compatible:
      return "compatible";
    case Impact::Cosmetic:
      return "cosmetic";
  }
  return "";
}

std::vector<Difference> differences_between(const CommandSpec& old_root,
                                            const CommandSpec& new_root) {
  Comparison comparison;
  // The empty path stands for the root, and the old root's name labels its differences. The two
  // root names are not themselves compared.
  comparison.commands(old_root, new_root, {}, old_root.name);
  return comparison.take();
}

}  // namespace vesk::grammar_tool
