// A parse of words against any command tree (vesk's own, or one read from a model), shown as a
// parse of vesk's words shows its record: the chosen commands, and each argument of the last one
// as the field that the records would give it. For vesk's own tree the forms are those of its
// records (tests check that they agree).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/engine/matcher.hpp"

namespace vesk::grammar_tool {

// One field of a parsed record: a flag, a number, a text (or path), a list of words, or no value.
struct FieldValue {
  enum class Kind : std::uint8_t { Absent, Flag, Number, Text, List };
  Kind kind = Kind::Absent;
  bool optional = false;  // shown as Some(...) or None: the argument may have no value
  bool flag = false;
  std::uint64_t number = 0;
  std::string text;
  bool is_path = false;
  std::vector<std::string> items;

  // The value as one word, for telling two bindings apart: a number in decimal, a text as it is.
  std::string meaning() const;
};

struct Field {
  std::string id;
  FieldValue value;
};

// What a parse ends in: a failure, or the chosen commands (none for the words "--" alone) with
// the fields of every chosen command, the deepest last.
struct TreeOutcome {
  std::optional<cli::engine::ParseFailure> failure;
  std::vector<std::string> commands;
  std::vector<std::vector<Field>> fields;  // one list per chosen command

  bool is_record() const { return !failure.has_value(); }
};

// Parses `args` (item 0 the program name) against `tree`.
TreeOutcome parse_with(cli::engine::CommandTree tree, std::span<const std::string_view> args);

// What `vesk-grammar parse` prints for an outcome: the record's text form, or the failure's kind
// and message; each without the final line break.
std::string text_of(const TreeOutcome& outcome);

// The JSON form of an outcome on one line (json_form.hpp).
std::string json_of(const TreeOutcome& outcome);

// Whether `after` means what `before` meant: both records, of the same commands, and every field
// that both have bound to the same meaning (an unset flag and an empty list meaning no value).
// A field that only one of them has is not compared: an added option leaves every earlier
// command line as it was, and a removed one refuses the lines that give it.
bool means_the_same(const TreeOutcome& before, const TreeOutcome& after);

}  // namespace vesk::grammar_tool
