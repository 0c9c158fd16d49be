/*
 * Checks the conversions between UTF-16 units and bytes in both directions. The rows of BothWays
 * are pairs that must turn into each other exactly, lone surrogates included, so no unit is lost
 * on a round trip. The FromBytes test holds bytes that no units produce; these become U+FFFD and
 * cannot be turned back.
 */
#include "common/wide_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

using vesk::wide_text::from_bytes;
using vesk::wide_text::to_bytes;

struct Row {
  const char* name;
  std::u16string units;
  std::string bytes;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

class BothWays : public ::testing::TestWithParam<Row> {};

TEST_P(BothWays, UnitsAndBytesConvertIntoEachOther) {
  EXPECT_EQ(to_bytes(GetParam().units), GetParam().bytes);
  EXPECT_EQ(from_bytes(GetParam().bytes), GetParam().units);
}

// A high unit followed by a low one is one character of four bytes. In low_before_high the order
// is reversed, so the units do not combine and each becomes three bytes, six in all.
INSTANTIATE_TEST_SUITE_P(Rows, BothWays,
                         ::testing::Values(Row{"empty", u"", ""}, Row{"ascii", u"waffle", "waffle"},
                                           Row{"two_bytes", u"caf\u00e9", "caf\xc3\xa9"},
                                           Row{"three_bytes", u"\u2014", "\xe2\x80\x94"},
                                           Row{"pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
                                           Row{"largest", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
                                           Row{"lone_high", u"a\xD800z", "a\xed\xa0\x80z"},
                                           Row{"lone_low", u"\xDFFF", "\xed\xbf\xbf"},
                                           Row{"low_before_high", u"\xDC00\xD800",
                                               "\xed\xb0\x80\xed\xa0\x80"},
                                           Row{"high_at_end", u"x\xDBFF", "x\xed\xaf\xbf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ED A0 lacks its third byte, so it is not read as a lone surrogate and each byte is replaced
// separately.
TEST(FromBytes, EachByteThatBeginsNothingIsOneReplacement) {
  EXPECT_EQ(from_bytes("\xff"), u"\uFFFD");
  EXPECT_EQ(from_bytes("a\x80\x80z"), u"a\uFFFD\uFFFDz");
  EXPECT_EQ(from_bytes("\xc3"), u"\uFFFD");                                // a truncated character
  EXPECT_EQ(from_bytes("\xc0\xaf"), u"\uFFFD\uFFFD");                      // an overlong form
  EXPECT_EQ(from_bytes("\xed\xa0"), u"\uFFFD\uFFFD");                      // a truncated surrogate
  EXPECT_EQ(from_bytes("\xf4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // above U+10FFFF
}

}  // namespace
