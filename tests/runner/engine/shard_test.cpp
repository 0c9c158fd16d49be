/*
 * Checks how sharding variables become a shard, and how that shard thins out a selection of cases.
 * The first half feeds raw variable maps through the environment reader into requested_shard and
 * compares the outcome, a shard, no shard or an error message, with a table of rows. The second
 * half builds selections over one fixed array of cases, passes them to keep_shard and looks at the
 * names, the order, the ignored flags and the count of filtered cases that come back.
 */
#include "runner/engine/shard.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vesk::runner {
namespace {

// Goes through read_runner_environment instead of filling EngineVariables by hand, so the rows
// also cover how raw values, such as bytes that are not UTF-8, are carried from the environment to
// requested_shard.
EngineVariables engine_variables(std::map<std::string, std::string, std::less<>> variables) {
  return read_runner_environment(Environment(std::move(variables))).engine;
}

struct ShardRow {
  std::string name;
  std::map<std::string, std::string, std::less<>> variables;
  // An empty optional means that no sharding was asked for, which is a success; the string
  // alternative holds the full text of the expected error.
  std::variant<std::optional<Shard>, std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter, so it has
// to stay in the namespace of ShardRow.
void PrintTo(const ShardRow& row, std::ostream* out) {
  *out << row.name;
}

class RequestedShard : public ::testing::TestWithParam<ShardRow> {};

// The shard, or the message of the error.
std::variant<std::optional<Shard>, std::string> shard_or_message(const EngineVariables& engine) {
  // Reducing an EngineError to its message gives the result the same type as ShardRow::expected,
  // so one equality check serves both good and bad rows.
  auto shard = requested_shard(engine);
  if (const auto* error = std::get_if<EngineError>(&shard)) return error->message;
  return std::get<std::optional<Shard>>(shard);
}

TEST_P(RequestedShard, GivesTheShardOrTheErrorMessage) {
  // Variants are equal only when they hold the same alternative, so an error can't pass for an
  // absent shard, nor the reverse.
  EXPECT_EQ(shard_or_message(engine_variables(GetParam().variables)), GetParam().expected);
}

// Shard{4, 3} is a count and a zero-based index, so with a count of 4 the index 3 is the last one
// accepted and 4 is an error. When both values are bad, the expected message names the count. The
// last argument turns each row's name into part of the test's name, so a new row needs a unique
// name made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, RequestedShard,
    ::testing::Values(
        ShardRow{"neither_set", {}, std::optional<Shard>()},
        ShardRow{"other_variables_only", {{"GTEST_TOTAL_SHARDS", "4"}}, std::optional<Shard>()},
        ShardRow{"first_of_four",
                 {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "0"}},
                 std::optional<Shard>(Shard{4, 0})},
        ShardRow{"last_of_four",
                 {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "3"}},
                 std::optional<Shard>(Shard{4, 3})},
        ShardRow{"one_shard",
                 {{"TEST_TOTAL_SHARDS", "1"}, {"TEST_SHARD_INDEX", "0"}},
                 std::optional<Shard>(Shard{1, 0})},
        ShardRow{"index_not_below_count",
                 {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "4"}},
                 "the variable TEST_SHARD_INDEX holds `4`, but it should be below the value of "
                 "TEST_TOTAL_SHARDS (4)"},
        ShardRow{"count_zero",
                 {{"TEST_TOTAL_SHARDS", "0"}, {"TEST_SHARD_INDEX", "0"}},
                 "the variable TEST_TOTAL_SHARDS holds `0`, but it should be a positive integer"},
        ShardRow{"count_word",
                 {{"TEST_TOTAL_SHARDS", "four"}, {"TEST_SHARD_INDEX", "0"}},
                 "the variable TEST_TOTAL_SHARDS holds `four`, but it should be a positive "
                 "integer (invalid digit found in string)"},
        ShardRow{"count_empty",
                 {{"TEST_TOTAL_SHARDS", ""}, {"TEST_SHARD_INDEX", "0"}},
                 "the variable TEST_TOTAL_SHARDS holds ``, but it should be a positive integer "
                 "(cannot parse integer from empty string)"},
        ShardRow{"index_negative",
                 {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "-1"}},
                 "the variable TEST_SHARD_INDEX holds `-1`, but it should be a number (invalid "
                 "digit found in string)"},
        ShardRow{"index_too_large",
                 {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "99999999999999999999"}},
                 "the variable TEST_SHARD_INDEX holds `99999999999999999999`, but it should be a "
                 "number (number too large to fit in target type)"},
        ShardRow{"control_characters_shown_escaped",
                 {{"TEST_TOTAL_SHARDS", "4\x1b[2J"}, {"TEST_SHARD_INDEX", "0"}},
                 "the variable TEST_TOTAL_SHARDS holds `4\\u{1b}[2J`, but it should be a "
                 "positive integer (invalid digit found in string)"},
        ShardRow{"c1_control_shown_escaped",
                 {{"TEST_TOTAL_SHARDS", "4"},
                  {"TEST_SHARD_INDEX",
                   "\xc2\x9b"
                   "2J"}},
                 "the variable TEST_SHARD_INDEX holds `\\u{9b}2J`, but it should be a number "
                 "(invalid digit found in string)"},
        // A value that is not UTF-8 is a bad value like any other, not an unset variable.
        ShardRow{"count_not_utf8",
                 {{"TEST_TOTAL_SHARDS", "\xff"}, {"TEST_SHARD_INDEX", "0"}},
                 "the variable TEST_TOTAL_SHARDS holds `\uFFFD`, but it should be a positive "
                 "integer (invalid digit found in string)"},
        ShardRow{"both_not_utf8",
                 {{"TEST_TOTAL_SHARDS", "\xff"}, {"TEST_SHARD_INDEX", "\xfe"}},
                 "the variable TEST_TOTAL_SHARDS holds `\uFFFD`, but it should be a positive "
                 "integer (invalid digit found in string)"},
        ShardRow{"index_not_utf8_beside_a_count",
                 {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "1\xe9"}},
                 "the variable TEST_SHARD_INDEX holds `1\uFFFD`, but it should be a number "
                 "(invalid digit found in string)"},
        ShardRow{"index_without_count",
                 {{"TEST_SHARD_INDEX", "1"}},
                 "the variable TEST_SHARD_INDEX is set but TEST_TOTAL_SHARDS is not; an engine "
                 "that shards a run sets both"},
        ShardRow{"count_without_index",
                 {{"TEST_TOTAL_SHARDS", "2"}},
                 "the variable TEST_TOTAL_SHARDS is set but TEST_SHARD_INDEX is not; an engine "
                 "that shards a run sets both"}),
    [](const ::testing::TestParamInfo<ShardRow>& info) { return info.param.name; });

constexpr runner::CaseDescriptor named(std::string_view name) {
  runner::CaseDescriptor descriptor;
  descriptor.name = name;
  return descriptor;
}

// Selections hold pointers into this array, so it must outlive them. The names are in alphabetical
// order, which the sorted comparison below relies on, and seven cases split unevenly for each
// count from 2 to 6.
constexpr std::array<runner::CaseDescriptor, 7> kCases{
    named("a"), named("b"), named("c"), named("d"), named("e"), named("f"), named("g")};

// The argument stands for cases that were dropped before sharding.
Selection selection_of_all(std::size_t filtered_out) {
  Selection selection;
  // The loop variable must stay a reference: the address of a copy would dangle after each step.
  for (const auto& descriptor : kCases) selection.cases.push_back({&descriptor, false});
  selection.filtered_out = filtered_out;
  return selection;
}

// Keeps the selection's order, so comparing the result checks order as well as membership.
std::vector<std::string> names(const Selection& selection) {
  std::vector<std::string> result;
  for (const SelectedCase& selected : selection.cases)
    result.emplace_back(selected.descriptor->name);
  return result;
}

TEST(KeepShard, TakesEveryCountthCaseFromTheIndexInSelectionOrder) {
  // Index 1 with a count of 3 takes positions 1 and 4, which are b and e; the next one, 7, is past
  // the end.
  const Selection kept = keep_shard(selection_of_all(2), Shard{3, 1});
  EXPECT_EQ(names(kept), (std::vector<std::string>{"b", "e"}));
  // The 5 cases left to other shards are added to the 2 filtered out earlier.
  EXPECT_EQ(kept.filtered_out, 2u + 5u);
}

TEST(KeepShard, EveryCaseRunsInExactlyOneShard) {
  // Counts 8 and 9 exceed the seven cases, so some shards must come out empty without an error.
  for (std::size_t count = 1; count <= 9; ++count) {
    std::vector<std::string> all;
    for (std::size_t index = 0; index < count; ++index) {
      const Selection kept = keep_shard(selection_of_all(0), Shard{count, index});
      EXPECT_EQ(kept.cases.size() + kept.filtered_out, kCases.size()) << count << "/" << index;
      for (const std::string& name : names(kept)) all.push_back(name);
    }
    // Shards are gathered one after another, so a count of 3 gives a, d, g, b, e, c, f. After
    // sorting, a case that was lost or ran twice still shows up as a difference.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, names(selection_of_all(0))) << count << " shards";
  }
}

TEST(KeepShard, KeepsTheEffectiveIgnoredFlag) {
  Selection selection = selection_of_all(0);
  // Case c moves from position 2 to position 1 in the kept selection, so the flag has to travel
  // with its case and not stay with the position.
  selection.cases[2].ignored = true;
  const Selection kept = keep_shard(selection, Shard{2, 0});
  // An assertion, because the lines after it index into the kept cases.
  ASSERT_EQ(names(kept), (std::vector<std::string>{"a", "c", "e", "g"}));
  EXPECT_TRUE(kept.cases[1].ignored);
  EXPECT_FALSE(kept.cases[0].ignored);
}

}  // namespace
}  // namespace vesk::runner
