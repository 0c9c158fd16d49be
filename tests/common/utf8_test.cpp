// The two repairs of invalid UTF-8 side by side, on the same bytes, and the lengths that lead
// bytes announce.
#include "common/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vesk::utf8 {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// One input with the result of each repair, so that a row shows where the two agree and where they
// differ.
struct TextRow {
  const char* name;
  std::string input;
  std::string per_ill_formed_sequence;
  std::string per_invalid_byte;
};

TEST(Utf8Repair, OneReplacementPerIllFormedSequenceOrPerByte) {
  const std::string r = kReplacement;
  // The repairs differ only on truncated characters: E2 82 before z is one ill-formed sequence but
  // two invalid bytes, so it gives one replacement or two. In the overlong, surrogate and beyond
  // rows the second byte cannot follow its lead, so each byte is a sequence of its own and the
  // counts agree.
  const TextRow rows[] = {
      {"ascii", "plain text\n", "plain text\n", "plain text\n"},
      {"valid multibyte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"lone continuation", "a\x80z", "a" + r + "z", "a" + r + "z"},
      {"truncated sequence then ascii", "\xE2\x82z", r + "z", r + r + "z"},
      {"truncated at end", "ok\xF0\x9F\x98", "ok" + r, "ok" + r + r + r},
      {"overlong", "\xC0\xAF", r + r, r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r, r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, r + r + r + r},
      {"never a lead byte", "\xFF\xFE", r + r, r + r},
      {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const TextRow& row : rows) {
    EXPECT_EQ(replace_each_ill_formed_sequence(row.input), row.per_ill_formed_sequence) << row.name;
    EXPECT_EQ(replace_each_invalid_byte(row.input), row.per_invalid_byte) << row.name;
  }
}

// Only the leading one bits of the byte count, not whether it can occur in valid text. F7 is
// 11110111 and announces four, while F8 has five leading ones, fits no pattern and falls back to
// 1.
TEST(Utf8AnnouncedLength, FromTheLeadByteAlone) {
  EXPECT_EQ(announced_length('a'), 1u);
  EXPECT_EQ(announced_length('\x80'), 1u);  // a continuation byte begins nothing
  EXPECT_EQ(announced_length('\xC3'), 2u);
  EXPECT_EQ(announced_length('\xC0'), 2u);  // never valid, but shaped like a two-byte lead
  EXPECT_EQ(announced_length('\xE2'), 3u);
  EXPECT_EQ(announced_length('\xF0'), 4u);
  EXPECT_EQ(announced_length('\xF7'), 4u);
  EXPECT_EQ(announced_length('\xF8'), 1u);
  EXPECT_EQ(announced_length('\xFF'), 1u);
}

}  // namespace
}  // namespace vesk::utf8
