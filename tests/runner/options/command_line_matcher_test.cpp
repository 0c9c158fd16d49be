// The matching engine on a small grammar of its own, so that each syntax rule shows alone.
#include "runner/options/command_line_matcher.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vesk::runner {
namespace {

// The order of rows matters. Outcomes are described in this order, and repeated options are
// reported in it, so `-h --flag -h --flag` names 'flag', which is row 0. The rows cover a flag, an
// option with a value, one with both names, one with a short name alone and a repeatable one.
constexpr std::array kTable{
    OptionSpec{"flag", "", "", "A flag"},
    OptionSpec{"value", "", "V", "An option with a value"},
    OptionSpec{"help", "h", "", "Help"},
    OptionSpec{"", "x", "X", "A short-only option with a value"},
    OptionSpec{
        .long_name = "many", .placeholder = "M", .help = "May be repeated", .repeatable = true},
};

// The whole outcome as one line: each option given, with its values, then the free arguments.
std::string describe(const std::variant<MatchedOptions, SyntaxError>& outcome) {
  // The prefix keeps an error apart from a match, whose text starts with an option's key or with
  // "free=[".
  if (const auto* error = std::get_if<SyntaxError>(&outcome)) return "error: " + error->message;
  const auto& matched = std::get<MatchedOptions>(outcome);
  std::string text;
  for (std::size_t row = 0; row < kTable.size(); ++row) {
    // Leaving out options not given keeps "absent" apart from "given with an empty value", which
    // shows as `value=[;]`.
    if (!matched.has(row)) continue;
    text += std::string(kTable[row].key()) + "=[";
    // The semicolon ends a value instead of separating two, so an empty one stays visible. A flag
    // holds one empty value and reads `flag=[;]`, while `--many a --many=b` reads `many=[a;b;]`.
    for (const std::string& value : matched.values(row)) text += value + ";";
    text += "] ";
  }
  text += "free=[";
  for (const std::string& argument : matched.free_arguments()) text += argument + ";";
  return text + "]";
}

struct MatchRow {
  // Becomes the last part of the test's name, so it must be unique among the rows and made of
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> words;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MatchRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const MatchRow& row, std::ostream* out) {
  *out << row.name;
}

class MatchCommandLine : public testing::TestWithParam<MatchRow> {};

TEST_P(MatchCommandLine, GivesTheExpectedOutcome) {
  const MatchRow& row = GetParam();
  EXPECT_EQ(describe(match_command_line(kTable, row.words)), row.expected);
}

// In a cluster, letters are matched until one takes a value, and that one gets the rest of the
// word: `-hxval` gives help, then x with "val". If nothing is left, the next word is the value
// even when it looks like an option, so `-hx -h` gives x the value "-h". Unknown names end the
// match at once, whereas repeats are looked for after all words are read, which is why `-h -h
// --bogus` reports 'bogus'.
INSTANTIATE_TEST_SUITE_P(
    Rows, MatchCommandLine,
    testing::Values(
        MatchRow{"nothing", {}, "free=[]"},
        MatchRow{"free_arguments_around_options",
                 {"a", "--flag", "b", "-", "", "c"},
                 "flag=[;] free=[a;b;-;;c;]"},
        MatchRow{"double_dash_ends_options",
                 {"a", "--", "--flag", "-h", "--"},
                 "free=[a;--flag;-h;--;]"},
        MatchRow{"attached_long_value", {"--value=a=b"}, "value=[a=b;] free=[]"},
        MatchRow{"attached_empty_value", {"--value="}, "value=[;] free=[]"},
        MatchRow{
            "next_word_is_value_even_with_dash", {"--value", "--flag"}, "value=[--flag;] free=[]"},
        MatchRow{
            "next_word_is_value_even_double_dash", {"--value", "--", "a"}, "value=[--;] free=[a;]"},
        MatchRow{"one_letter_long_name_is_short", {"--h"}, "help=[;] free=[]"},
        MatchRow{"one_letter_long_name_with_value", {"--x=v"}, "x=[v;] free=[]"},
        MatchRow{"cluster_with_attached_value", {"-hxval"}, "help=[;] x=[val;] free=[]"},
        MatchRow{"cluster_value_from_next_word", {"-hx", "-h"}, "help=[;] x=[-h;] free=[]"},
        MatchRow{"cluster_value_keeps_equals", {"-x=v"}, "x=[=v;] free=[]"},
        MatchRow{"repeatable_option_twice", {"--many", "a", "--many=b"}, "many=[a;b;] free=[]"},
        MatchRow{"unknown_long", {"--bogus"}, "error: Unrecognized option: 'bogus'"},
        MatchRow{"unknown_long_with_value", {"--bogus=1"}, "error: Unrecognized option: 'bogus'"},
        MatchRow{"no_abbreviation", {"--fla"}, "error: Unrecognized option: 'fla'"},
        MatchRow{"long_name_as_short_refused", {"-flag"}, "error: Unrecognized option: 'f'"},
        MatchRow{"unknown_in_cluster_fails_at_once",
                 {"-hk", "--value"},
                 "error: Unrecognized option: 'k'"},
        MatchRow{
            "unknown_multibyte_letter", {"-\xc3\xa9"}, "error: Unrecognized option: '\xc3\xa9'"},
        MatchRow{"missing_value_long",
                 {"--flag", "--value"},
                 "error: Argument to option 'value' missing"},
        MatchRow{"missing_value_short", {"-hx"}, "error: Argument to option 'x' missing"},
        MatchRow{
            "missing_value_short_in_long_form", {"--x"}, "error: Argument to option 'x' missing"},
        MatchRow{"value_on_flag", {"--flag=1"}, "error: Option 'flag' does not take an argument"},
        MatchRow{"value_on_short_flag_in_long_form",
                 {"--h="},
                 "error: Option 'h' does not take an argument"},
        MatchRow{
            "twice_in_two_forms", {"-h", "--help"}, "error: Option 'help' given more than once"},
        MatchRow{"short_only_twice", {"-xa", "-x", "b"}, "error: Option 'x' given more than once"},
        MatchRow{"twice_reported_in_table_order",
                 {"-h", "--flag", "-h", "--flag"},
                 "error: Option 'flag' given more than once"},
        MatchRow{"unknown_wins_over_later_repeat_check",
                 {"-h", "-h", "--bogus"},
                 "error: Unrecognized option: 'bogus'"}),
    [](const testing::TestParamInfo<MatchRow>& info) { return std::string(info.param.name); });

TEST(MatchedOptions, RefusesARowThatTheTableLacks) {
  const auto outcome = match_command_line(kTable, std::vector<std::string>{});
  // With no words the outcome is a match, so std::get succeeds and the exception must come from
  // values(). A wrong alternative would throw std::bad_variant_access, which is no
  // std::logic_error. The rows are numbered from 0, so size() is the first index past the table.
  EXPECT_THROW((void)std::get<MatchedOptions>(outcome).values(kTable.size()), std::logic_error);
}

}  // namespace
}  // namespace vesk::runner
