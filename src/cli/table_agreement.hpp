// Whether a command table and the records that its matched values are converted into describe the
// same commands: one subcommand per variant, at the variant's position, named after the variant
// in kebab case (`CleanupSession` is `cleanup-session`; internal wrapper commands, named with a
// leading underscore, are `_psyche-wrapper` for `PsycheWrapper`); per subcommand, one
// argument per field, in the same order, under the same identifier, with a form and value type
// that fill the field's type. A field that holds a variant of records stands for the command's
// subcommands instead of an argument and is checked the same way, one level down.
//
// It is evaluated by `static_assert` beside the conversion, so a table and records that disagree
// do not compile, and the conversion can select a variant by position alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/engine/command_spec.hpp"
#include "vesk/grammar/records.hpp"

namespace vesk::cli {

namespace table_agreement {

using engine::ArgForm;
using engine::ArgSpec;
using engine::CommandSpec;
using engine::Slice;
using engine::ValueType;

template <class T>
inline constexpr bool kIsVariant = false;
template <class... Alternatives>
inline constexpr bool kIsVariant<std::variant<Alternatives...>> = true;

template <class>
inline constexpr bool kNoArgumentFills = false;

// One value of `type`, positional or option.
constexpr bool takes_one(const ArgSpec& arg, ValueType type) {
  return (arg.form == ArgForm::Positional || arg.form == ArgForm::Option) && arg.type == type;
}

// After matching, the argument has a value whether the words gave one or not.
constexpr bool always_has_value(const ArgSpec& arg) {
  return arg.is_required || arg.default_value.has_value();
}

// Whether the argument `arg`, once matched, can fill a field of type `Member`: a plain field takes
// an argument that always has a value, an optional one an argument that may have none.
template <class Member>
constexpr bool argument_fills(const ArgSpec& arg) {
  if constexpr (std::is_same_v<Member, bool>) {
    return arg.form == ArgForm::Flag;
  } else if constexpr (std::is_same_v<Member, TextList>) {
    return arg.form == ArgForm::List && arg.type == ValueType::Text;
  } else if constexpr (std::is_same_v<Member, Text>) {
    return takes_one(arg, ValueType::Text) && always_has_value(arg);
  } else if constexpr (std::is_same_v<Member, OptionalText>) {
    return takes_one(arg, ValueType::Text) && !always_has_value(arg);
  } else if constexpr (std::is_same_v<Member, OptionalPath>) {
    return takes_one(arg, ValueType::Path) && !always_has_value(arg);
  } else if constexpr (std::is_same_v<Member, std::uint64_t>) {
    return takes_one(arg, ValueType::U64) && always_has_value(arg);
  } else if constexpr (std::is_same_v<Member, std::uint32_t>) {
    return takes_one(arg, ValueType::U32) && always_has_value(arg);
  } else if constexpr (std::is_same_v<Member, OptionalU64>) {
    return takes_one(arg, ValueType::U64) && !always_has_value(arg);
  } else {
    static_assert(kNoArgumentFills<Member>, "a record field of a type that no argument fills");
    return false;
  }
}

constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `command_name` is `variant_name` in kebab case, behind an underscore or not.
constexpr bool named_after(std::string_view variant_name, std::string_view command_name) {
  if (command_name.starts_with('_')) command_name.remove_prefix(1);
  std::size_t at = 0;
  for (std::size_t i = 0; i < variant_name.size(); ++i) {
    const char c = variant_name[i];
    const bool word_starts = c >= 'A' && c <= 'Z' && i > 0;
    if (word_starts && (at >= command_name.size() || command_name[at++] != '-')) return false;
    if (at >= command_name.size() || command_name[at++] != lower(c)) return false;
  }
  return !variant_name.empty() && at == command_name.size();
}
static_assert(named_after("CleanupSession", "cleanup-session"));
static_assert(named_after("PsycheWrapper", "_psyche-wrapper"));
static_assert(!named_after("CleanupSession", "cleanupsession"));
static_assert(!named_after("Stop", "stop-all"));
static_assert(!named_after("Stop", "sto"));

template <class Variant>
constexpr bool variants_match(Slice<CommandSpec> commands);

// A reference that is never made: its callers stand only in unevaluated initializations.
template <class T>
[[noreturn]] T& never_made() {
  std::abort();
}

// Stands for a value of any type in an aggregate initialization, to count a record's members.
struct AnyMember {
  template <class T>
  operator T&() const&& {
    return never_made<T>();
  }
};

template <class Record, std::size_t... Index>
constexpr bool takes_initializers(std::index_sequence<Index...>) {
  return requires {
    Record{(static_cast<void>(Index), AnyMember{})...};
  };
}

// The number of a record's non-static members.
template <class Record, std::size_t Count = 0>
constexpr std::size_t member_count() {
  if constexpr (takes_initializers<Record>(std::make_index_sequence<Count + 1>{})) {
    return member_count<Record, Count + 1>();
  } else {
    return Count;
  }
}

template <class Record>
constexpr bool record_matches(const CommandSpec& command) {
  // The field list names every member: a member left out would never be filled.
  bool agrees = std::tuple_size_v<decltype(Record::fields)> == member_count<Record>() &&
                named_after(Record::variant_name, command.name);
  std::size_t next_arg = 0;
  bool has_subcommands_field = false;
  const auto check = [&]<class Member>(std::string_view id, Member Record::*) {
    if constexpr (kIsVariant<Member>) {
      has_subcommands_field = true;
      agrees = agrees && command.subcommand_required && variants_match<Member>(command.subcommands);
    } else {
      agrees = agrees && next_arg < command.args.size() && command.args[next_arg].id == id &&
               argument_fills<Member>(command.args[next_arg]);
      ++next_arg;
    }
  };
  std::apply([&](const auto&... each) { (check(each.id, each.member), ...); }, Record::fields);
  return agrees && next_arg == command.args.size() &&
         (has_subcommands_field || command.subcommands.empty());
}

template <class Variant>
constexpr bool variants_match(Slice<CommandSpec> commands) {
  return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    return commands.size() == sizeof...(Index) &&
           (record_matches<std::variant_alternative_t<Index, Variant>>(commands[Index]) && ...);
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace table_agreement

// Whether `subcommands` (a command's subcommands, in their declared order) and the alternatives
// of `Variant` agree, as the file's comment says.
template <class Variant>
constexpr bool records_match_table(engine::Slice<engine::CommandSpec> subcommands) {
  return table_agreement::variants_match<Variant>(subcommands);
}

namespace table_agreement {

// Instantiated once per row; a record that disagrees with its row fails here, and the compiler's
// message names the record (for a record of subcommands, the record whose subtree disagrees).
template <class Record, bool Agrees>
struct RecordAgreesWithItsRow {
  static_assert(Agrees, "this record and its row of the command table disagree");
  static constexpr bool value = Agrees;
};

}  // namespace table_agreement

// The check of records_match_table for a table of constant rows, which fails to compile at the
// first record that disagrees, naming it. `Rows` is an array of commands.
template <class Variant, const auto& Rows>
constexpr bool each_record_matches_its_row() {
  return std::size(Rows) ==
         std::variant_size_v<Variant>&&[]<std::size_t... Index>(std::index_sequence<Index...>) {
    return (table_agreement::RecordAgreesWithItsRow<
                std::variant_alternative_t<Index, Variant>,
                table_agreement::record_matches<std::variant_alternative_t<Index, Variant>>(
                    Rows[Index])>::value &&
            ...);
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace vesk::cli
