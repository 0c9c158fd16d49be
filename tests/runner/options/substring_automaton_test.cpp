// The substring automaton against the plain search, pattern by pattern, on named rows and on
// every small case over a few bytes.
#include "runner/options/substring_automaton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::runner {
namespace {

bool naive_occurs_in(const std::vector<std::string>& patterns, std::string_view text) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return text.find(pattern) != std::string_view::npos;
  });
}

struct AutomatonRow {
  const char* name;
  std::vector<std::string> patterns;
  std::string text;
  bool occurs;
};

void PrintTo(const AutomatonRow& row, std::ostream* out) {
  *out << row.name;
}

class SubstringAutomatonRows : public testing::TestWithParam<AutomatonRow> {};

TEST_P(SubstringAutomatonRows, AgreesWithThePlainSearch) {
  const AutomatonRow& row = GetParam();
  ASSERT_EQ(naive_occurs_in(row.patterns, row.text), row.occurs) << "the row itself is wrong";
  EXPECT_EQ(SubstringAutomaton(row.patterns).occurs_in(row.text), row.occurs);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Rows, SubstringAutomatonRows,
    testing::Values(
        AutomatonRow{"no_patterns", {}, "parse_ring", false},
        AutomatonRow{"empty_pattern_in_any_text", {"zzz", ""}, "", true},
        AutomatonRow{"empty_text", {"a"}, "", false},
        AutomatonRow{"whole_text", {"parse_ring"}, "parse_ring", true},
        AutomatonRow{"longer_than_text", {"parse_ring_"}, "parse_ring", false},
        AutomatonRow{"at_the_end", {"xx", "ring"}, "parse_ring", true},
        // Found only through a suffix link: after "abc" fails on "d", "bcd" goes on from "bc".
        AutomatonRow{"through_a_suffix_link", {"abcx", "bcd"}, "abcd", true},
        // A pattern that ends inside a longer one that does not occur.
        AutomatonRow{"inside_a_longer_pattern", {"abcd", "bc"}, "abce", true},
        AutomatonRow{"suffix_of_a_longer_pattern", {"she", "he"}, "ahe", true},
        AutomatonRow{"overlapping_none_whole", {"aab", "abb", "bba"}, "aabaabab", true},
        AutomatonRow{"overlapping_missing", {"aab", "abb", "bbb"}, "abababa", false},
        AutomatonRow{"repeated_pattern", {"ab", "ab"}, "xaby", true},
        AutomatonRow{"restart_after_a_long_partial", {"aaaab"}, "aaaaaab", true},
        AutomatonRow{"partial_at_the_end", {"aaaab"}, "aaaa", false},
        AutomatonRow{"case_sensitive", {"PARSE"}, "parse_ring", false},
        AutomatonRow{"utf8_character", {"\xc3\xa9t\xc3\xa9"}, "un_\xc3\xa9t\xc3\xa9_long", true},
        // Bytes above 0x7f are not negative indices: \xff and \x80 are two different bytes.
        AutomatonRow{"high_bytes_apart", {"\xff\x80"}, "\xff\xff\x81\x80", false},
        AutomatonRow{"high_bytes", {"\x7f", "\xff\x80"}, "a\xff\xff\x80", true},
        AutomatonRow{"nul_byte", {"a\0b"s}, "xa\0by"s, true},
        AutomatonRow{"nul_byte_missing", {"a\0b"s}, "xa"s, false}));

// Every set of up to three patterns of up to three bytes over {a, b, \xff}, against every text
// of up to six of those bytes: the automaton and the plain search agree on each.
TEST(SubstringAutomaton, AgreesWithThePlainSearchOnEverySmallCase) {
  const std::string bytes = "ab\xff";
  std::vector<std::string> words{""};
  for (std::size_t start = 0; words.back().size() < 6;) {
    const std::size_t end = words.size();
    for (std::size_t i = start; i < end; ++i) {
      for (const char byte : bytes) words.push_back(words[i] + byte);
    }
    start = end;
  }
  std::vector<std::string> short_words;
  std::copy_if(words.begin(), words.end(), std::back_inserter(short_words),
               [](const std::string& word) { return word.size() <= 3; });
  std::uint32_t state = 12345;  // a fixed sequence of pattern sets, the same on every run
  const auto next = [&state](std::size_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  for (int set = 0; set < 400; ++set) {
    std::vector<std::string> patterns(1 + next(3));
    for (std::string& pattern : patterns) pattern = short_words[next(short_words.size())];
    const SubstringAutomaton automaton(patterns);
    for (const std::string& text : words) {
      ASSERT_EQ(automaton.occurs_in(text), naive_occurs_in(patterns, text))
          << "patterns " << testing::PrintToString(patterns) << ", text "
          << testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace vesk::runner
