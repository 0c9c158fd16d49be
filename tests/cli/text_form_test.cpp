// The text form of records and field values, and the table of characters it escapes.
#include "cli/text_form.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/path_bytes.hpp"
#include "cli/unicode_escapes.hpp"
#include "path_platform.hpp"

namespace vesk::cli {
namespace {

using namespace std::string_view_literals;

// PrintTo is found by argument-dependent lookup and makes GoogleTest show a case by its name, so a
// failing case does not print raw bytes that may be control characters or broken UTF-8.
struct TextCase {
  const char* name;
  std::string_view text;
  std::string_view expected;
  friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
};

class QuotedText : public testing::TestWithParam<TextCase> {};

TEST_P(QuotedText, RendersItsCharacters) {
  EXPECT_EQ(text_form(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    TextForm, QuotedText,
    testing::Values(
        TextCase{"Empty", "", R"("")"},
        TextCase{"ShortEscapes", "a\"b\\c\td\n", R"("a\"b\\c\td\n")"},
        TextCase{"NullAndCarriageReturn", "x\0y\r"sv, R"("x\0y\r")"},
        TextCase{"SingleQuoteUnchanged", "don't", R"("don't")"},
        TextCase{"PrintableAsciiUnchanged", " ~AZaz09{}", R"(" ~AZaz09{}")"},
        TextCase{"Bell", "\a", R"("\u{7}")"}, TextCase{"Delete", "\x7f", R"("\u{7f}")"},
        TextCase{"NoBreakSpace", "\u00a0", R"("\u{a0}")"},
        TextCase{"CombiningAcuteAfterLetter", "e\u0301!", R"("e\u{301}!")"},
        TextCase{"EmDashAndAccentedLetterUnchanged", "\u2014 caf\u00e9", "\"\u2014 caf\u00e9\""},
        TextCase{"FourByteCharacterUnchanged", "\U0001F600", "\"\U0001F600\""},
        TextCase{"LargestCodePoint", "\U0010FFFF", R"("\u{10ffff}")"},
        TextCase{"StrayContinuationByte", "a\x80z", R"("a\x{80}z")"},
        TextCase{"ByteThatBeginsNothing", "\xff", R"("\x{ff}")"},
        TextCase{"TruncatedSequence", "\xe2\x80z", R"("\x{e2}\x{80}z")"},
        TextCase{"SequenceCutAtTheEnd", "\xf0\x9f\x98", R"("\x{f0}\x{9f}\x{98}")"},
        TextCase{"Overlong", "\xc0\xaf", R"("\x{c0}\x{af}")"},
        TextCase{"OverlongThreeBytes", "\xe0\x80\xaf", R"("\x{e0}\x{80}\x{af}")"},
        TextCase{"EncodedSurrogate", "\xed\xa0\x80", R"("\x{ed}\x{a0}\x{80}")"},
        TextCase{"AboveLargestCodePoint", "\xf4\x90\x80\x80", R"("\x{f4}\x{90}\x{80}\x{80}")"},
        TextCase{"StrayByteBeforeCharacter", "\xff\u00e9", "\"\\x{ff}\u00e9\""}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A strict check of well-formed UTF-8, written from the table of well-formed byte sequences
// rather than by decoding.
bool is_well_formed_utf8(std::string_view bytes) {
  // One class of lead bytes with the range its second byte must lie in and the length of the whole
  // sequence. Bytes after the second need no columns, as their range is the same for all classes.
  struct Row {
    unsigned char lead_low, lead_high, second_low, second_high;
    int length;
  };
  // The narrowed second ranges shut out what a plain 80..BF would let through: E0 and F0 start
  // higher to exclude overlong forms, ED stops at 9F to exclude surrogates, and F4 stops at 8F to
  // exclude values above U+10FFFF. C0, C1 and F5 to FF are in no row. For ED A0 80 the ED row
  // matches, A0 is above 9F, and the answer is false.
  constexpr Row rows[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Reads relative to the current character. The cast matters where char is signed: 0xE2 would
    // otherwise be negative and match no row. The index is not checked here, so bytes after the
    // first may be read only once the length test below has passed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const Row* match = nullptr;
    // The lead ranges do not overlap, so at most one row can match and the loop needs no break.
    for (const Row& row : rows) {
      if (byte(0) >= row.lead_low && byte(0) <= row.lead_high) {
        match = &row;
      }
    }
    // The null test must come first, since the second half reads the row. A character that ends
    // exactly at the end of the input is accepted; E2 82 alone is not, because 0 + 3 is greater
    // than 2.
    if (match == nullptr || at + match->length > bytes.size()) {
      return false;
    }
    for (int i = 1; i < match->length; ++i) {
      // Only the byte right after the lead has a range of its own. For a one-byte character the
      // loop does not run, so the zeros in the ASCII row are never used as limits.
      const unsigned char low = i == 1 ? match->second_low : 0x80;
      const unsigned char high = i == 1 ? match->second_high : 0xBF;
      if (byte(i) < low || byte(i) > high) {
        return false;
      }
    }
    at += match->length;
  }
  // Reached when the input has been used up exactly at a character's end; an empty input gets here
  // at once.
  return true;
}

// The size of the code point picks the number of bytes; the lead byte takes the top bits and each
// later byte takes six more. U+0301 is below 0x800, so it gives 0xC0 | 0xC = CC and 0x80 | 0x01 =
// 81.
void append_utf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Reads a quoted form back into the bytes it stands for; fails the test on a malformed form.
std::string unquote(std::string_view form) {
  // These are EXPECT checks because the ASSERT macros return without a value and cannot be used in
  // a function that returns a string.
  EXPECT_GE(form.size(), 2u);
  EXPECT_EQ(form.front(), '"');
  EXPECT_EQ(form.back(), '"');
  const std::string_view body = form.substr(1, form.size() - 2);
  std::string bytes;
  for (std::size_t at = 0; at < body.size(); ++at) {
    // Bytes outside an escape are copied one at a time, which also carries multi-byte characters
    // over unchanged. A bare quote is reported because it would end the quoted form early.
    if (body[at] != '\\') {
      EXPECT_NE(body[at], '"') << "unescaped quote in " << form;
      bytes += body[at];
      continue;
    }
    // Steps from the backslash to the letter that names the escape. at() throws when the backslash
    // is the last byte of the body, where operator[] would read past the end.
    const char kind = body.at(++at);
    if (kind == 'u' || kind == 'x') {
      const std::size_t close = body.find('}', at);
      const auto value = std::stoul(std::string(body.substr(at + 2, close - at - 2)), nullptr, 16);
      // An x escape stands for exactly one byte, whatever its value, while a u escape names a code
      // point that may need up to four bytes.
      if (kind == 'x') {
        bytes += static_cast<char>(value);
      } else {
        append_utf8(static_cast<char32_t>(value), bytes);
      }
      // Leaves at on the closing brace; the loop's own increment then moves past it.
      at = close;
    } else {
      // A table of pairs, each escape letter followed by the byte it stands for. The sv suffix is
      // needed because the second element is a NUL, which would otherwise end the table. For n,
      // found is 4 and the line feed is at 5.
      const std::string_view shorts = "0\0t\tn\nr\r\\\\\"\""sv;
      const std::size_t found = shorts.find(kind);
      EXPECT_NE(found, std::string_view::npos) << "unknown escape in " << form;
      // For an unknown letter found is npos, and adding one wraps it to 0, so the read stays
      // inside the table after the expectation has failed.
      bytes += shorts[found + 1];
    }
  }
  return bytes;
}

// Every string of one or two bytes, and three- and four-byte strings around the edges of the
// well-formed ranges, renders as valid UTF-8 on one line that reads back as the same bytes.
TEST(QuotedTextProperty, AnyBytesRenderAsOneLineOfValidUtf8ThatReadsBack) {
  std::vector<std::string> texts;
  // The counters are int because an unsigned char can never reach 256, and the loops would not
  // end.
  for (int first = 0; first < 256; ++first) {
    texts.push_back(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second) {
      texts.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  // E0, ED, F0 and F4 are the leads with a narrowed second byte, EF is an ordinary three-byte
  // lead, and F5 begins nothing. The edges stand on both sides of each limit: 7F and 80, 8F and
  // 90, 9F and A0, BF and C0.
  const unsigned char leads[] = {0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5};
  const unsigned char edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (unsigned char lead : leads) {
    for (unsigned char second : edges) {
      for (unsigned char third : edges) {
        // Built from a list of characters, so the 00 edge is kept as a byte and does not end the
        // string.
        const std::string three{static_cast<char>(lead), static_cast<char>(second),
                                static_cast<char>(third)};
        texts.push_back(three);
        // The added continuation byte completes some four-byte characters, such as F0 90 80 80 for
        // U+10000, and is a stray byte after a complete three-byte one.
        texts.push_back(three + "\x80");
      }
    }
  }
  for (const std::string& text : texts) {
    const std::string form = text_form(text);
    // ASSERT ends the test at the first bad text; with more than 66,000 texts, one fault could
    // otherwise flood the output.
    ASSERT_TRUE(is_well_formed_utf8(form)) << form;
    for (const char byte : form) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
      // the comparison, although they belong to ordinary characters.
      ASSERT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) << form;
    }
    ASSERT_EQ(unquote(form), text) << form;
  }
}

// The argument's type picks the form, so the numbers are given exact widths and the optionals
// their own types. Absent and empty values must stay distinct: OptionalU64{} is None but
// OptionalU64{0} is Some(0), and likewise OptionalText{} and OptionalText{""}.
TEST(FieldValues, RenderByTheirTypes) {
  constexpr std::uint64_t max_u64 = std::numeric_limits<std::uint64_t>::max();
  constexpr std::uint32_t max_u32 = std::numeric_limits<std::uint32_t>::max();
  const std::string text = "selfid";
  EXPECT_EQ(text_form(text), R"("selfid")");
  EXPECT_EQ(text_form(std::uint64_t{0}), "0");
  EXPECT_EQ(text_form(std::uint64_t{600}), "600");
  EXPECT_EQ(text_form(max_u64), "18446744073709551615");
  EXPECT_EQ(text_form(std::uint32_t{0}), "0");
  EXPECT_EQ(text_form(max_u32), "4294967295");
  EXPECT_EQ(text_form(true), "true");
  EXPECT_EQ(text_form(false), "false");
  EXPECT_EQ(text_form(OptionalU64{}), "None");
  EXPECT_EQ(text_form(OptionalU64{0}), "Some(0)");
  EXPECT_EQ(text_form(OptionalU64{max_u64}), "Some(18446744073709551615)");
  EXPECT_EQ(text_form(OptionalText{}), "None");
  EXPECT_EQ(text_form(OptionalText{""}), R"(Some(""))");
  EXPECT_EQ(text_form(OptionalText{"tar\"get"}), R"(Some("tar\"get"))");
  EXPECT_EQ(text_form(OptionalPath{}), "None");
  EXPECT_EQ(text_form(OptionalPath{"/tmp/note one.txt"}), R"(Some("/tmp/note one.txt"))");
  // ED A0 80 encodes a surrogate, which is not well-formed UTF-8, so a path holding it shows each
  // of the three bytes as its own escape, while the tab gets its short one.
  EXPECT_EQ(text_form(OptionalPath{path_from_bytes("/tmp/\xed\xa0\x80\tx")}),
            R"(Some("/tmp/\x{ed}\x{a0}\x{80}\tx"))");
  EXPECT_EQ(text_form(TextList{}), "[]");
  EXPECT_EQ(text_form(TextList{"extra"}), R"(["extra"])");
  EXPECT_EQ(text_form(TextList{"summary", "text"}), R"(["summary", "text"])");
  EXPECT_EQ(text_form(TextList{"", "a\"b", ""}), R"(["", "a\"b", ""])");
}

TEST(FieldValues, PathKeepsBytesThatAreNotText) {
  // GTEST_SKIP returns from the test, so the path with the lone byte FF is built only where paths
  // are bytes.
  if (!test_paths::kPathsAreBytes) GTEST_SKIP() << test_paths::kPathsAreText;
  EXPECT_EQ(text_form(OptionalPath{"/tmp/\xff\tx"}), R"(Some("/tmp/\x{ff}\tx"))");
}

struct RecordCase {
  const char* name;
  Commands record;
  std::string_view expected;
  friend void PrintTo(const RecordCase& row, std::ostream* out) { *out << row.name; }
};

class RecordForm : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordForm, NamesTheVariantAndEveryFieldInOrder) {
  EXPECT_EQ(text_form(GetParam().record), GetParam().expected);
}

// The records are filled by position, so the values stand in the order in which the expected text
// names the fields. A record without fields is its bare name, with no braces, and a live command
// is nested under command. Plain fields show their value alone, while optional ones show Some(..)
// or None. Neighbouring raw literals join into one string, so the longer forms are still a single
// line.
INSTANTIATE_TEST_SUITE_P(
    TextForm, RecordForm,
    testing::Values(
        RecordCase{"LiveStart", commands::Live{live::Start{"waffle", 600u}},
                   R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
        RecordCase{"LiveStop", commands::Live{live::Stop{std::nullopt, true}},
                   R"(Live { command: Stop { id: None, all: true } })"},
        RecordCase{
            "LiveContextSave", commands::Live{live::ContextSave{"selfid", {"summary", "text"}}},
            R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "text"] } })"},
        RecordCase{"LiveListPsyches", commands::Live{live::ListPsyches{}},
                   "Live { command: ListPsyches }"},
        RecordCase{"GsdSetup", commands::GsdSetup{}, "GsdSetup"},
        RecordCase{
            "LiveAmendSignoff",
            commands::Live{live::AmendSignoff{"doyle", {"extra", "work", "done"}}},
            R"(Live { command: AmendSignoff { self_id: "doyle", message: ["extra", "work", "done"] } })"},
        RecordCase{"OneField", commands::Reboot{"x"}, R"(Reboot { id: Some("x") })"},
        RecordCase{
            "Poll",
            commands::Poll{"me", "listen", false, true, false, 0u, "s\n", std::nullopt, true},
            R"(Poll { id: "me", mode: "listen", setup: false, live: true, psyche: false, )"
            R"(timeout: 0, session_id: Some("s\n"), pulse_interval: None, once: true })"},
        RecordCase{"NewAlarm", commands::NewAlarm{"me", "5m", "/tmp/m", {}},
                   R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("/tmp/m"), )"
                   R"(message: [] })"},
        RecordCase{"PsycheWrapper", commands::PsycheWrapper{"me", 60u, 4294967295u, "s"},
                   R"(PsycheWrapper { self_id: "me", period: 60, gen: 4294967295, )"
                   R"(session_name: "s" })"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

// Given the inner variant directly, the form has no "Live { command: .. }" around it.
TEST(RecordFormLive, RendersALiveCommandOnItsOwn) {
  EXPECT_EQ(text_form(LiveCommands{live::ListPsyches{}}), "ListPsyches");
  EXPECT_EQ(text_form(LiveCommands{live::PulseWait{30}}), "PulseWait { seconds: 30 }");
}

// Accepts `limit` pieces, then refuses every further one, counting each offer.
class RefusingDestination final : public TextDestination {
 public:
  explicit RefusingDestination(std::size_t limit) : limit_(limit) {}
  bool append(std::string_view piece) override {
    // Counted before the decision, so the refused offer is included. That is how a caller that
    // goes on after a refusal is noticed.
    ++offers_;
    if (pieces_.size() == limit_) {
      return false;
    }
    // Stores a copy, because the view need not stay valid after the call returns.
    pieces_.emplace_back(piece);
    return true;
  }
  std::size_t offers() const { return offers_; }
  const std::vector<std::string>& pieces() const { return pieces_; }

 private:
  std::size_t limit_;
  std::size_t offers_ = 0;
  std::vector<std::string> pieces_;
};

// Whichever piece is refused, rendering reports it, offers nothing more, and keeps the pieces
// written before.
TEST(RefusedDestination, StopsAtTheFirstRefusalAndKeepsEarlierText) {
  // Between them the records hold short escapes, a control character, an accented letter, an
  // invalid byte, lists, numbers and both present and absent optionals, so refusals can fall
  // inside many kinds of value.
  const Commands records[] = {
      commands::Live{live::Start{"wa\tffle", 600u}},
      commands::NewAlarm{"m\u00e9", "5\xff", "/tmp/\a", {"a", "b\nc"}},
      commands::Poll{"me", "listen", false, true, false, 7u, std::nullopt, 9u, true},
  };
  for (const Commands& record : records) {
    // A limit that is never reached records the full sequence of pieces, which the loop below uses
    // as its reference.
    RefusingDestination whole(std::numeric_limits<std::size_t>::max());
    ASSERT_TRUE(write_text_form(record, whole));
    const std::vector<std::string>& all = whole.pieces();
    for (std::size_t limit = 0; limit < all.size(); ++limit) {
      RefusingDestination refusing(limit);
      EXPECT_FALSE(write_text_form(record, refusing)) << text_form(record) << " at " << limit;
      // With limit 0 the first offer is refused, so one offer is counted and no piece is kept;
      // with limit 3, three pieces are kept and the fourth offer is the last.
      EXPECT_EQ(refusing.offers(), limit + 1) << text_form(record) << " at " << limit;
      EXPECT_EQ(refusing.pieces(), std::vector<std::string>(all.begin(), all.begin() + limit));
    }
    // The limit equals the number of pieces, so one extra offer after the last piece, even an
    // empty one, would be refused and make the result false.
    RefusingDestination exact(all.size());
    EXPECT_TRUE(write_text_form(record, exact));
  }
}

// The code point is a char32_t number and not a character literal, so that rows can hold
// surrogates such as 0xD800, which no literal may name.
struct CodePointCase {
  const char* name;
  char32_t code_point;
  bool escaped;
  friend void PrintTo(const CodePointCase& row, std::ostream* out) { *out << row.name; }
};

class UnicodeEscapeTable : public testing::TestWithParam<CodePointCase> {};

TEST_P(UnicodeEscapeTable, KnowsTheCharacter) {
  EXPECT_EQ(needs_unicode_escape(GetParam().code_point), GetParam().escaped);
}

// The endings of many names are Unicode general categories. Several rows sit on either side of a
// limit: 0x1F and 0x20, 0x36F and 0x370. The two Mc rows show that the category alone does not
// decide: 0x09BE is also Grapheme_Extend and is escaped, while 0x093F is not. The ASCII space
// stays as it is, though the other spaces listed are escaped.
INSTANTIATE_TEST_SUITE_P(
    TextForm, UnicodeEscapeTable,
    testing::Values(
        CodePointCase{"NullCc", 0x0000, true}, CodePointCase{"UnitSeparatorCc", 0x001F, true},
        CodePointCase{"AsciiSpace", 0x0020, false}, CodePointCase{"LetterA", 0x0041, false},
        CodePointCase{"DeleteCc", 0x007F, true}, CodePointCase{"NextLineCc", 0x0085, true},
        CodePointCase{"NoBreakSpaceZs", 0x00A0, true}, CodePointCase{"SoftHyphenCf", 0x00AD, true},
        CodePointCase{"LetterEAcute", 0x00E9, false},
        CodePointCase{"CombiningAcuteMn", 0x0301, true},
        CodePointCase{"LastCombiningMark", 0x036F, true},
        CodePointCase{"GreekHetaAfterMarks", 0x0370, false},
        CodePointCase{"UnassignedCn", 0x0378, true}, CodePointCase{"DevanagariKa", 0x0915, false},
        CodePointCase{"DevanagariVowelSignIMc", 0x093F, false},
        CodePointCase{"BengaliVowelSignAaMcGraphemeExtend", 0x09BE, true},
        CodePointCase{"ZeroWidthSpaceCf", 0x200B, true},
        CodePointCase{"ZeroWidthJoinerCf", 0x200D, true}, CodePointCase{"EmDash", 0x2014, false},
        CodePointCase{"LineSeparatorZl", 0x2028, true},
        CodePointCase{"ParagraphSeparatorZp", 0x2029, true},
        CodePointCase{"IdeographicSpaceZs", 0x3000, true},
        CodePointCase{"SurrogateCs", 0xD800, true}, CodePointCase{"PrivateUseCo", 0xE000, true},
        CodePointCase{"VariationSelectorMn", 0xFE0F, true},
        CodePointCase{"ReplacementCharacter", 0xFFFD, false},
        CodePointCase{"GrinningFace", 0x1F600, false},
        CodePointCase{"VariationSelectorSupplementMn", 0xE0100, true},
        CodePointCase{"SupplementaryPrivateUseCo", 0x10FFFD, true},
        CodePointCase{"LargestCodePointCn", 0x10FFFF, true}),
    [](const testing::TestParamInfo<CodePointCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::cli
