// What a message shows of a word: every control character escaped, everything else as it was.
#include "common/control_escapes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

struct EscapeRow {
  const char* name;
  std::string word;
  std::string shown;
};

TEST(EscapeControls, EscapesEveryControlCharacterAndKeepsTheRest) {
  // The explicit length 6 keeps the leading NUL in the word. The C1 row splits its literal because
  // "\x9b2" would take the 2 as another hex digit. C2 alone or before A0 is kept: only C2 followed
  // by 80 to 9F encodes a C1 control.
  const EscapeRow rows[] = {
      {"plain", "parse_ring", "parse_ring"},
      {"named escapes", "a\nb\rc\td", "a\\nb\\rc\\td"},
      {"c0 and del", std::string("\0\x1b[2J\x7f", 6), "\\u{0}\\u{1b}[2J\\u{7f}"},
      {"c1 csi",
       "\xc2\x9b"
       "2J",
       "\\u{9b}2J"},
      {"c1 first and last", "\xc2\x80|\xc2\x9f", "\\u{80}|\\u{9f}"},
      {"latin-1 letters after c1 kept", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
      {"lead byte at the end kept", "a\xc2", "a\xc2"},
      {"other characters kept", "\xe2\x82\xac\xf0\x9f\x98\x80", "\xe2\x82\xac\xf0\x9f\x98\x80"},
  };
  for (const EscapeRow& row : rows) EXPECT_EQ(escape_controls(row.word), row.shown) << row.name;
}

}  // namespace
}  // namespace vesk
