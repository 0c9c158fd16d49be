// The command table and the records describe the same tool: same order, same names, same fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/grammar/vesk_command.hpp"
#include "cli/table_agreement.hpp"
#include "common/decimal_number.hpp"
#include "common/utf8.hpp"
#include "vesk/grammar/records.hpp"

namespace vesk::cli {
namespace {

using engine::ArgSpec;
using engine::CommandSpec;

// Holds the command tables and the record variants against each other from two sides. At run time
// the templates below default-construct each alternative of a variant, gather its name and field
// ids in variant order, and expect_table_matches walks that list beside a table's subcommands,
// position by position. The pair namespace instead feeds small hand-made tables to
// records_match_table, the predicate behind the compile-time check, to show which disagreements it
// refuses. The remaining tests pin down the hidden names and aliases and walk the whole command
// tree to see that each default converts to its argument's type.
struct Declared {
  std::string_view variant_name;
  std::vector<std::string_view> fields;
};

// The fold over the comma operator runs add from left to right, so entry i of the result describes
// alternative i of the variant. The positional comparison in expect_table_matches rests on that
// order.
template <class Variant, std::size_t... Index>
std::vector<Declared> declared_records(std::index_sequence<Index...>) {
  std::vector<Declared> records;
  const auto add = [&]<class Record>(Record record) {
    Declared declared{Record::variant_name, {}};
    // Only the id is kept; the member's value plays no part. The stored string_views are not
    // copies, so a record's variant_name and ids must outlive the temporary record they are read
    // from, as string literals do.
    for_each_field(record, [&](std::string_view id, auto&) { declared.fields.push_back(id); });
    records.push_back(declared);
  };
  (add(std::variant_alternative_t<Index, Variant>{}), ...);
  return records;
}

// Supplies the indices 0 to size - 1 for the overload above; a variant of two alternatives gives
// 0, 1.
template <class Variant>
std::vector<Declared> declared_records() {
  return declared_records<Variant>(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// The records whose field list does not follow the order in which their members are declared
// (the order that brace initialization of a record uses).
template <class Variant, std::size_t... Index>
std::vector<std::string_view> records_listed_out_of_order(std::index_sequence<Index...>) {
  std::vector<std::string_view> out_of_order;
  // Takes the record by reference so that all addresses collected for it come from one live object
  // and can be compared with each other.
  const auto check = [&]<class Record>(const Record& record) {
    std::vector<const void*> places;
    for_each_field(record, [&](std::string_view, const auto& member) {
      places.push_back(static_cast<const void*>(&member));
    });
    // Members declared later in a class lie at higher addresses, so ids listed in declaration
    // order give ascending addresses. A record declaring first, second but listing second, first
    // gives a descending pair and is reported. A record with no field or one field passes
    // trivially. std::less<> guarantees a total order on pointers.
    if (!std::is_sorted(places.begin(), places.end(), std::less<>())) {
      out_of_order.push_back(Record::variant_name);
    }
  };
  (check(std::variant_alternative_t<Index, Variant>{}), ...);
  return out_of_order;
}

template <class Variant>
std::vector<std::string_view> records_listed_out_of_order() {
  return records_listed_out_of_order<Variant>(
      std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// Comparing with an empty list, rather than testing a bool, makes a failure print the names of the
// offending records.
TEST(GrammarTable, FieldListsFollowTheDeclarationOrder) {
  EXPECT_EQ(records_listed_out_of_order<Commands>(), std::vector<std::string_view>{});
  EXPECT_EQ(records_listed_out_of_order<LiveCommands>(), std::vector<std::string_view>{});
}

// "CleanupSession" -> "cleanup-session".
std::string kebab_case(std::string_view variant_name) {
  std::string name;
  for (const char c : variant_name) {
    // The cast matters: std::isupper and std::tolower have undefined behaviour for a negative char
    // other than EOF.
    if (std::isupper(static_cast<unsigned char>(c)) != 0) {
      // A leading capital gets no hyphen, but each later one does, even directly after another
      // capital: "ABTest" becomes "a", "a-b", "a-b-t" and finally "a-b-test".
      if (!name.empty()) name += '-';
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      name += c;
    }
  }
  return name;
}

// Each subcommand stands at its variant's position, is named after the variant (internal wrapper
// commands behind an underscore) and declares the variant's fields as its arguments in the same
// order. The compiler checks all of it (table_agreement.hpp); this shows each command and record
// side by side when a change to the checks lets a disagreement through.
void expect_table_matches(const CommandSpec& parent, const std::vector<Declared>& records) {
  // Must be an ASSERT: the loop indexes both lists up to records.size(), so going on after a
  // mismatch could read past the end of the subcommands.
  ASSERT_EQ(parent.subcommands.size(), records.size()) << parent.name;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CommandSpec& command = parent.subcommands[i];
    const Declared& record = records[i];
    // Adds the command's name to each failure reported during this pass of the loop, which the
    // bare list comparison below would not show.
    SCOPED_TRACE(std::string(command.name));
    const std::string kebab = kebab_case(record.variant_name);
    EXPECT_TRUE(command.name == kebab || command.name == "_" + kebab) << record.variant_name;
    // Skipped only after the name check, so "live" itself is still compared by name and position.
    // Its subcommands are covered by LiveMatchesLiveCommands.
    if (command.name == "live") continue;  // its one field holds the subcommand
    std::vector<std::string_view> ids;
    for (const ArgSpec& arg : command.args) ids.push_back(arg.id);
    // Comparing whole vectors checks count, spelling and order at once; the same ids in another
    // order fail.
    EXPECT_EQ(ids, record.fields);
    EXPECT_LE(command.args.size(), engine::kMaxArgsPerCommand);
  }
}

TEST(GrammarTable, TopLevelMatchesCommands) {
  expect_table_matches(grammar::kVesk, declared_records<Commands>());
}

TEST(GrammarTable, LiveMatchesLiveCommands) {
  expect_table_matches(grammar::kLive, declared_records<LiveCommands>());
}

// The compile-time check rejects each way in which a table and its records can disagree, shown on
// a one-command table of the test's own.
namespace pair {
using engine::command;
using engine::flag;
using engine::option;
using engine::positional;
using engine::trailing_list;
using engine::ValueType;

// One field that must always get a value and one that may stay empty, so the tables below can
// break the presence rule in both directions as well as the name, order and type rules.
struct Pair {
  static constexpr std::string_view variant_name = "Pair";
  Text first;
  OptionalU64 second;
  static constexpr std::tuple fields{field("first", &Pair::first), field("second", &Pair::second)};
};
// Its only field is itself a variant, so agreement has to be decided one level down, between the
// command's subcommands and the inner Pair.
struct Nested {
  static constexpr std::string_view variant_name = "Nested";
  std::variant<Pair> command;
  static constexpr std::tuple fields{field("command", &Nested::command)};
};
using Records = std::variant<Pair>;
using NestedRecords = std::variant<Nested>;

constexpr ArgSpec kAgreeing[] = {positional("first").required(), option("second", ValueType::U64)};
// Here the second argument is a positional where kAgreeing has an option. The row expects
// agreement all the same: what counts is whether a value may be absent, not how it is written on
// the command line.
constexpr ArgSpec kDefaulted[] = {positional("first").defaults_to("x"),
                                  positional("second", ValueType::U64)};
constexpr ArgSpec kSwapped[] = {option("second", ValueType::U64), positional("first").required()};
constexpr ArgSpec kRenamed[] = {positional("first").required(), option("later", ValueType::U64)};
constexpr ArgSpec kOneMore[] = {positional("first").required(), option("second", ValueType::U64),
                                flag("third")};
constexpr ArgSpec kOneLess[] = {positional("first").required()};
// Neither required nor defaulted, so the first argument can be missing, and a plain Text field has
// no way to express that.
constexpr ArgSpec kFirstMayBeAbsent[] = {positional("first"), option("second", ValueType::U64)};
constexpr ArgSpec kSecondAText[] = {positional("first").required(), option("second")};
// The default means a value is present even when the option is not typed, so the optional field
// could never be empty. The check treats that as a disagreement.
constexpr ArgSpec kSecondAlwaysGiven[] = {positional("first").required(),
                                          option("second", ValueType::U64).defaults_to("1")};
// Refused although each 32-bit value would fit the 64-bit field: the types have to correspond, not
// merely convert.
constexpr ArgSpec kSecondAU32[] = {positional("first").required(),
                                   option("second", ValueType::U32)};
constexpr ArgSpec kFirstAList[] = {trailing_list("first"), option("second", ValueType::U64)};

// These tables need static storage duration, because agrees takes them as reference template
// arguments.
constexpr CommandSpec kAgreeingTable[] = {command("pair").with_args(kAgreeing)};
constexpr CommandSpec kDefaultedTable[] = {command("pair").with_args(kDefaulted)};
constexpr CommandSpec kSwappedTable[] = {command("pair").with_args(kSwapped)};
constexpr CommandSpec kRenamedTable[] = {command("pair").with_args(kRenamed)};
constexpr CommandSpec kOneMoreTable[] = {command("pair").with_args(kOneMore)};
constexpr CommandSpec kOneLessTable[] = {command("pair").with_args(kOneLess)};
constexpr CommandSpec kFirstMayBeAbsentTable[] = {command("pair").with_args(kFirstMayBeAbsent)};
constexpr CommandSpec kSecondATextTable[] = {command("pair").with_args(kSecondAText)};
constexpr CommandSpec kSecondAlwaysGivenTable[] = {command("pair").with_args(kSecondAlwaysGiven)};
constexpr CommandSpec kSecondAU32Table[] = {command("pair").with_args(kSecondAU32)};
constexpr CommandSpec kFirstAListTable[] = {command("pair").with_args(kFirstAList)};
// The arguments agree here, so only the command name can cause the refusal: Pair calls for "pair"
// or "_pair".
constexpr CommandSpec kNamedOtherwiseTable[] = {command("couple").with_args(kAgreeing)};
constexpr CommandSpec kInternalNameTable[] = {command("_pair").with_args(kAgreeing)};
constexpr CommandSpec kTwoCommandsTable[] = {command("pair").with_args(kAgreeing),
                                             command("extra")};
constexpr CommandSpec kUnexpectedSubcommandsTable[] = {
    command("pair").with_args(kAgreeing).with_subcommands(kAgreeingTable)};

constexpr CommandSpec kNestedTable[] = {
    command("nested").require_subcommand().with_subcommands(kAgreeingTable)};
constexpr CommandSpec kNestedOptionalTable[] = {command("nested").with_subcommands(kAgreeingTable)};
// The outer command is built just like the one in kNestedTable, so the refusal can come only from
// the swapped arguments inside. This shows that the check descends into subcommands.
constexpr CommandSpec kNestedDisagreeingTable[] = {
    command("nested").require_subcommand().with_subcommands(kSwappedTable)};

// Proves that the predicate works in a constant expression, with one accepted and one refused
// table. The other cases run as ordinary tests, where a wrong answer is reported under its row's
// name instead of stopping the build.
static_assert(records_match_table<Records>(kAgreeingTable));
static_assert(!records_match_table<Records>(kSwappedTable));

struct AgreementRow {
  std::string_view name;
  // A plain function pointer lets instantiations of agrees for different variants and tables share
  // one array.
  bool (*agrees)();
  bool expected;
};

// Taking the table by const auto& keeps its array type, length included, so the two-entry
// kTwoCommandsTable fits the same template as the one-entry tables.
template <class Variant, const auto& Table>
bool agrees() {
  return records_match_table<Variant>(Table);
}

const AgreementRow kAgreementRows[] = {
    {"Agreeing", agrees<Records, kAgreeingTable>, true},
    {"DefaultFillsAPlainField", agrees<Records, kDefaultedTable>, true},
    {"Swapped", agrees<Records, kSwappedTable>, false},
    {"Renamed", agrees<Records, kRenamedTable>, false},
    {"CommandNamedOtherwise", agrees<Records, kNamedOtherwiseTable>, false},
    {"InternalCommandBehindAnUnderscore", agrees<Records, kInternalNameTable>, true},
    {"OneArgumentMore", agrees<Records, kOneMoreTable>, false},
    {"OneArgumentLess", agrees<Records, kOneLessTable>, false},
    {"PlainFieldFromAnArgumentThatMayBeAbsent", agrees<Records, kFirstMayBeAbsentTable>, false},
    {"NumberFieldFromATextArgument", agrees<Records, kSecondATextTable>, false},
    {"OptionalFieldFromAnArgumentThatAlwaysHasAValue", agrees<Records, kSecondAlwaysGivenTable>,
     false},
    {"U64FieldFromAU32Argument", agrees<Records, kSecondAU32Table>, false},
    {"TextFieldFromAList", agrees<Records, kFirstAListTable>, false},
    {"OneCommandMore", agrees<Records, kTwoCommandsTable>, false},
    {"SubcommandsWithoutAField", agrees<Records, kUnexpectedSubcommandsTable>, false},
    {"NestedAgreeing", agrees<NestedRecords, kNestedTable>, true},
    {"NestedNotRequired", agrees<NestedRecords, kNestedOptionalTable>, false},
    {"NestedDisagreeing", agrees<NestedRecords, kNestedDisagreeingTable>, false},
    {"NestedWithoutSubcommands", agrees<NestedRecords, kAgreeingTable>, false},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AgreementRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const AgreementRow& row, std::ostream* out) {
  *out << row.name;
}

class TableAgreement : public ::testing::TestWithParam<AgreementRow> {};

TEST_P(TableAgreement, AcceptsOnlyAgreeingTables) {
  EXPECT_EQ(GetParam().agrees(), GetParam().expected);
}

// The row name becomes the test name's suffix, so names must be unique and hold only characters
// googletest accepts there; a space or hyphen is refused.
INSTANTIATE_TEST_SUITE_P(Table, TableAgreement, ::testing::ValuesIn(kAgreementRows),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace pair

TEST(GrammarTable, HiddenCommandsAndAliases) {
  std::set<std::string_view> hidden;
  std::set<std::string> aliases;
  for (const CommandSpec& command : grammar::kVesk.subcommands) {
    if (command.hidden) hidden.insert(command.name);
    for (std::string_view alias : command.aliases) {
      // Joins alias and target in one string, so an alias moved to another command fails as surely
      // as a renamed one: "deliver" on "send" is stored as "deliver->send".
      aliases.insert(std::string(alias) + "->" + std::string(command.name));
    }
  }
  const std::set<std::string_view> expected_hidden = {"signoff",
                                                      "stash",
                                                      "reply",
                                                      "version-remind",
                                                      "hook-subagent-start",
                                                      "hook-subagent-stop",
                                                      "_psyche-wrapper",
                                                      "_spine-wrapper",
                                                      "_touch-wrapper",
                                                      "hook-check",
                                                      "hook-idle",
                                                      "hook-prompt",
                                                      "_echo-commune"};
  // Whole sets are compared, so a newly hidden command fails just like one that became visible,
  // while reordering the table does not matter here.
  EXPECT_EQ(hidden, expected_hidden);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // between the braces.
  EXPECT_EQ(aliases, (std::set<std::string>{"deliver->send", "ask->ring"}));
  // Under live nothing may be hidden, so its own "signoff" has to stay visible although the
  // top-level command of that name is hidden.
  for (const CommandSpec& command : grammar::kLive.subcommands) {
    EXPECT_FALSE(command.hidden) << command.name;
    EXPECT_TRUE(command.aliases.empty()) << command.name;
  }
}

// Whether `text` is a value that an argument of `type` takes, as the matcher converts it; a flag
// takes none.
bool is_value_of(engine::ValueType type, std::string_view text) {
  switch (type) {
    case engine::ValueType::U64:
      return std::holds_alternative<std::uint64_t>(parse_decimal_u64(text));
    // The second argument is the largest accepted value, itself included: 4294967295 passes and
    // 4294967296 does not.
    case engine::ValueType::U32:
      return std::holds_alternative<std::uint64_t>(
          parse_decimal_u64(text, std::numeric_limits<std::uint32_t>::max()));
    case engine::ValueType::Text:
      return utf8::is_valid(text);
    case engine::ValueType::Path:
      return !text.empty();
    // Listed by name instead of under a default label, so compilers that warn about unhandled
    // enumerators can point here when ValueType grows.
    case engine::ValueType::Flag:
      break;
  }
  return false;
}

TEST(GrammarTable, IsValueOfRefusesWhatTheMatcherRefuses) {
  EXPECT_TRUE(is_value_of(engine::ValueType::U32, "4294967295"));
  EXPECT_FALSE(is_value_of(engine::ValueType::U32, "4294967296"));
  EXPECT_FALSE(is_value_of(engine::ValueType::U64, "18446744073709551616"));
  // The byte 0xFF cannot occur anywhere in valid UTF-8.
  EXPECT_FALSE(is_value_of(engine::ValueType::Text, "\xff"));
  EXPECT_FALSE(is_value_of(engine::ValueType::Path, ""));
  EXPECT_FALSE(is_value_of(engine::ValueType::Flag, "true"));
}

// Every default in the whole tree, of every type, is a value its argument takes.
TEST(GrammarTable, DefaultsAreValidValuesOfTheirTypes) {
  std::size_t defaults = 0;
  // A lambda cannot name itself, so it receives itself as self in order to recurse. The explicit
  // void return type is needed too: a deduced one would not yet be known at the recursive call.
  const auto check = [&defaults](const auto& self, const CommandSpec& command) -> void {
    for (const ArgSpec& arg : command.args) {
      if (!arg.default_value) continue;
      ++defaults;
      EXPECT_TRUE(is_value_of(arg.type, *arg.default_value))
          << command.name << " " << arg.id << " defaults to \"" << *arg.default_value << '"';
    }
    for (const CommandSpec& sub : command.subcommands) self(self, sub);
  };
  check(check, grammar::kVesk);
  // Keeps the test from passing emptily: if the walk stopped reaching arguments, no expectation
  // above would run.
  EXPECT_NE(defaults, 0u) << "the walk met no default at all";
}

}  // namespace
}  // namespace vesk::cli
