/*
 * Runs words through the command matcher and copies the result into plain strings, numbers and
 * flags that can be printed or compared. parse_with walks the matched levels and their
 * declarations in step and fills one list of fields for each chosen command. text_of and json_of
 * render that outcome, and means_the_same compares two of them. Each of these looks at the failure
 * first, since an outcome can hold a failure beside commands that were already collected.
 */
#include "tree_parse.hpp"

#include "cli/engine/parse_messages.hpp"
#include "cli/text_form.hpp"
#include "decimal_text.hpp"
#include "json_text.hpp"

namespace vesk::grammar_tool {

namespace {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::MatchedArg;
using cli::engine::MatchedLevel;
using cli::engine::ValueType;

// The record's name for a command: its name in upper camel case, without a leading "_".
std::string variant_name(std::string_view command_name) {
  // A single underscore goes, so "_dump-tree" becomes "DumpTree".
  if (command_name.starts_with('_')) command_name.remove_prefix(1);
  std::string name;
  bool word_starts = true;
  for (const char c : command_name) {
    if (c == '-') {
      word_starts = true;
      continue;
    }
    // Just the ASCII letters a to z are raised, whatever the locale. A digit after a hyphen stays
    // as it is and still ends the word start: "a-2b" gives "A2b".
    name += word_starts && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    word_starts = false;
  }
  return name;
}

FieldValue value_of(const MatchedLevel& level, const ArgSpec& arg) {
  // The level must be the one matched for the command that declares this argument. An entry is
  // expected even for an argument that was not given; its present member tells the two cases
  // apart.
  const MatchedArg& matched = *level.find(arg.id);
  FieldValue value;
  if (arg.form == ArgForm::Flag) {
    value.kind = FieldValue::Kind::Flag;
    value.flag = matched.flag;
    return value;
  }
  // A list that was not given keeps the kind List with no items, so it shows as [] and not as
  // None.
  if (arg.form == ArgForm::List) {
    value.kind = FieldValue::Kind::List;
    if (matched.present) {
      for (const std::string_view item : level.list_items(matched)) value.items.emplace_back(item);
    }
    return value;
  }
  // A default rules out Some(...), because the argument then has a value even when nobody gives
  // it. This is set before the return for an absent value, so that the outcome carries it either
  // way.
  value.optional = !arg.is_required && !arg.default_value.has_value();
  value.is_path = arg.type == ValueType::Path;
  if (!matched.present) return value;
  if (arg.type == ValueType::U64 || arg.type == ValueType::U32) {
    value.kind = FieldValue::Kind::Number;
    value.number = matched.number;
  } else {
    value.kind = FieldValue::Kind::Text;
    value.text = std::string(matched.text);
  }
  return value;
}

// Only a number or a text looks at the optional member: 7 shows as Some(7) when it is set and as 7
// when it is not. Flags and lists are shown bare.
void append_text_form(std::string& out, const FieldValue& value) {
  using Kind = FieldValue::Kind;
  if (value.kind == Kind::Flag) {
    out += value.flag ? "true" : "false";
    return;
  }
  if (value.kind == Kind::List) {
    out += '[';
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      if (i > 0) out += ", ";
      out += cli::text_form(std::string_view(value.items[i]));
    }
    out += ']';
    return;
  }
  if (value.kind == Kind::Absent) {
    out += "None";
    return;
  }
  const std::string shown = value.kind == Kind::Number
                                ? decimal(value.number)
                                : cli::text_form(std::string_view(value.text));
  out += value.optional ? "Some(" + shown + ")" : shown;
}

void append_json_value(std::string& out, const FieldValue& value) {
  using Kind = FieldValue::Kind;
  switch (value.kind) {
    case Kind::Absent:
      out += "null";
      return;
    case Kind::Flag:
      out += value.flag ? "true" : "false";
      return;
    case Kind::Number:
      // The number is written as a JSON string, so a reader that keeps numbers as doubles loses no
      // digits above 2^53.
      out += "\"" + decimal(value.number) + "\"";
      return;
    case Kind::Text:
      if (value.is_path) return append_json_path(out, value.text);
      return append_json_string(out, value.text);
    case Kind::List:
      out += '[';
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out += ", ";
        // Items take the plain string writer whatever their declared type, as value_of leaves
        // is_path unset for a list.
        append_json_string(out, value.items[i]);
      }
      out += ']';
      return;
  }
}

}  // namespace

// The kind is dropped on purpose of comparison: the number 1 and the text "1" mean the same, while
// the text "01" differs from the number 1. An absent value, an empty text and an empty list all
// give "", so a caller that must tell them apart checks for presence first.
std::string FieldValue::meaning() const {
  switch (kind) {
    case Kind::Absent:
      return "";
    case Kind::Flag:
      return flag ? "true" : "false";
    case Kind::Number:
      return decimal(number);
    case Kind::Text:
      return text;
    case Kind::List: {
      // One item means what a single value of that text means.
      if (items.size() == 1) return items.front();
      std::string joined;
      for (const std::string& item : items) joined += cli::text_form(std::string_view(item));
      return joined;
    }
  }
  return "";
}

TreeOutcome parse_with(cli::engine::CommandTree tree, std::span<const std::string_view> args) {
  TreeOutcome outcome;
  cli::engine::MatchResult matched;
  if (auto failure = cli::engine::match(tree, args, matched)) {
    outcome.failure = std::move(failure);
    return outcome;
  }
  // The root's own level holds no record: its arguments are refused when a model is read, and
  // vesk's root declares none.
  const CommandSpec* spec = &tree.root();
  for (auto level = matched.root().subcommand(); level; level = level->subcommand()) {
    // position() indexes the parent's subcommands, so spec has to step down before its arguments
    // are looked up in this level.
    spec = &spec->subcommands[level->position()];
    outcome.commands.emplace_back(level->name());
    std::vector<Field>& fields = outcome.fields.emplace_back();
    for (const ArgSpec& arg : spec->args) {
      fields.push_back({std::string(arg.id), value_of(*level, arg)});
    }
    // This holds for any chosen command that has subcommands, whether or not it is marked as
    // requiring one. The commands and fields gathered so far stay in the outcome beside the
    // failure.
    if (!spec->subcommands.empty() && !level->subcommand()) {
      const std::string_view program = cli::engine::program_name(tree.root(), args);
      outcome.failure = cli::ParseFailure{
          cli::ParseFailureKind::SubcommandMissing,
          cli::engine::complete_with_usage(cli::engine::messages::no_subcommand_chosen(),
                                           tree.root(), program)};
      return outcome;
    }
  }
  return outcome;
}

// Each level opens a brace that stays open until the end, and open counts them. Command "a" with
// field x of 1 and a subcommand "b" without fields gives "A { x: 1, command: B }": the last level
// has nothing to enclose and opens none.
std::string text_of(const TreeOutcome& outcome) {
  if (outcome.failure) {
    return std::string(cli::to_string(outcome.failure->kind)) + "\n" + outcome.failure->message;
  }
  if (outcome.commands.empty()) return "None";
  std::string out;
  std::size_t open = 0;
  for (std::size_t level = 0; level < outcome.commands.size(); ++level) {
    out += variant_name(outcome.commands[level]);
    const std::vector<Field>& fields = outcome.fields[level];
    const bool nested = level + 1 < outcome.commands.size();
    if (fields.empty() && !nested) break;
    out += " { ";
    ++open;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += ", ";
      out += fields[i].id + ": ";
      append_text_form(out, fields[i].value);
    }
    if (nested) out += fields.empty() ? "command: " : ", command: ";
  }
  for (; open > 0; --open) out += " }";
  return out;
}

std::string json_of(const TreeOutcome& outcome) {
  if (outcome.failure) {
    std::string out = "{\"kind\": ";
    append_json_string(out, cli::to_string(outcome.failure->kind));
    out += ", \"message\": ";
    append_json_string(out, outcome.failure->message);
    return out + "}";
  }
  std::string out = "{\"command\": [";
  for (std::size_t i = 0; i < outcome.commands.size(); ++i) {
    if (i > 0) out += ", ";
    append_json_string(out, outcome.commands[i]);
  }
  out += "], \"fields\": {";
  // Fields of all levels share one flat object, so this flag lives outside both loops: a comma is
  // also due between the last field of one command and the first of the next.
  bool first = true;
  for (const std::vector<Field>& fields : outcome.fields) {
    for (const Field& field : fields) {
      if (!first) out += ", ";
      first = false;
      append_json_string(out, field.id);
      out += ": ";
      append_json_value(out, field.value);
    }
  }
  return out + "}}";
}

// Equal command lists also mean equally many field lists, which the indexing by level below relies
// on.
bool means_the_same(const TreeOutcome& before, const TreeOutcome& after) {
  if (!before.is_record() || !after.is_record() || before.commands != after.commands) return false;
  // An unset flag and an empty list say as much as an absent value.
  const auto has_value = [](const FieldValue& value) {
    using Kind = FieldValue::Kind;
    return !(value.kind == Kind::Absent || (value.kind == Kind::Flag && !value.flag) ||
             (value.kind == Kind::List && value.items.empty()));
  };
  for (std::size_t level = 0; level < before.fields.size(); ++level) {
    for (const Field& old_field : before.fields[level]) {
      const FieldValue* now = nullptr;
      for (const Field& new_field : after.fields[level]) {
        if (new_field.id == old_field.id) now = &new_field.value;
      }
      // A field that is gone was not given (the words would have been refused otherwise).
      if (now == nullptr) continue;
      // Presence is compared before meaning, because two fields without a value agree even across
      // kinds: an unset flag means "false" and an absent number means "", yet neither says
      // anything.
      if (has_value(old_field.value) != has_value(*now)) return false;
      if (has_value(old_field.value) && old_field.value.meaning() != now->meaning()) return false;
    }
  }
  return true;
}

}  // namespace vesk::grammar_tool
