// Times and escaping used by the formats (the repair of invalid UTF-8 is tested with it, in
// tests/common).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "report_fixture.hpp"
#include "runner/report/report_text.hpp"
#include "runner/report/xml_text.hpp"

namespace vesk::runner::testing {
namespace {

using std::chrono::nanoseconds;

// U+FFFD, the replacement character, in UTF-8.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct TimeRow {
  const char* name;
  nanoseconds time;
  const char* case_time;
  const char* run_time;
  const char* decimal;
};

TEST(ReportText, TimeFormats) {
  // Rounding works on the double, not on the decimal digits: 0.005 as a double lies slightly above
  // 0.005, so two places give 0.01s. The decimal form writes one nanosecond as 0.000000001,
  // without an exponent.
  const TimeRow rows[] = {
      {"zero", nanoseconds(0), "0.000s", "0.00s", "0"},
      {"whole seconds", nanoseconds(2'000'000'000), "2.000s", "2.00s", "2"},
      {"five milliseconds", nanoseconds(5'000'000), "0.005s", "0.01s", "0.005"},
      {"shortest round trip", nanoseconds(1'234'500), "0.001s", "0.00s", "0.0012345"},
      {"one nanosecond, no exponent", nanoseconds(1), "0.000s", "0.00s", "0.000000001"},
      {"rounds up", nanoseconds(1'999'999'999), "2.000s", "2.00s", "1.999999999"},
      {"an hour", nanoseconds(3'600'000'000'000), "3600.000s", "3600.00s", "3600"},
      {"a tenth", nanoseconds(100'000'000), "0.100s", "0.10s", "0.1"},
  };
  for (const TimeRow& row : rows) {
    EXPECT_EQ(format_case_time(row.time), row.case_time) << row.name;
    EXPECT_EQ(format_run_time(row.time), row.run_time) << row.name;
    EXPECT_EQ(format_decimal_seconds(row.time), row.decimal) << row.name;
  }
}

// The times are printed without printf; these are what printf makes of the same double.
std::string printf_seconds(nanoseconds time, int places) {
  // Whole seconds and remainder are converted apart, so the count of seconds is exact in the
  // double before the fraction is added. The cast truncates toward zero, so a negative time keeps
  // a negative remainder: -1500000 ns becomes 0 and -0.0015.
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(time);
  const double seconds =
      static_cast<double>(whole.count()) + static_cast<double>((time - whole).count()) / 1e9;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*fs", places, seconds);
  return buffer;
}

TEST(ReportText, TimesRoundAsPrintfRounds) {
  std::vector<nanoseconds> times;
  // Around every halfway point of both formats over the first seconds, where a rounding that
  // differs shows first, and then over far longer runs.
  for (std::int64_t at = 0; at <= 3'000'000'000; at += 500'000) {
    // The step of half a millisecond lands on the halfway points of both formats, such as 500000
    // ns for three places and 5000000 ns for two; each is tried with one nanosecond less and more.
    // The max keeps the first time, 0 - 1, from going negative.
    for (const std::int64_t near : {-1, 0, 1})
      times.emplace_back(std::max<std::int64_t>(at + near, 0));
  }
  // A fixed start makes the sequence the same in every run, so a failure can be repeated; the
  // unsigned multiplication wraps by definition.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 100'000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The shift runs from 1 to 40 places. At least 1 clears the sign bit, so none of these times
    // is negative, and larger shifts reach shorter times: 40 places leave 24 bits, at most about
    // 16.8 ms.
    times.emplace_back(static_cast<std::int64_t>(state >> (1 + (i % 40))));
  }
  times.emplace_back(std::numeric_limits<std::int64_t>::max());
  times.emplace_back(-1'500'000);  // a clock that went back
  for (const nanoseconds time : times) {
    ASSERT_EQ(format_case_time(time), printf_seconds(time, 3)) << time.count();
    ASSERT_EQ(format_run_time(time), printf_seconds(time, 2)) << time.count();
  }
}

struct TextRow {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(ReportText, JsonEscapes) {
  // The explicit length keeps the leading NUL, where a plain literal would end. The cut-off
  // sequence E2 80 becomes one replacement character, not one for each byte.
  const TextRow rows[] = {
      {"quote and backslash", "say \"hi\" \\ there", "say \\\"hi\\\" \\\\ there"},
      {"named controls", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {"other controls in lower-case hex", std::string("\0\x01\x1b\x1f\x7f", 5),
       "\\u0000\\u0001\\u001b\\u001f\\u007f"},
      {"everything else unchanged", "/ < > & \xC3\xA9 \xE2\x80\xA8",
       "/ < > & \xC3\xA9 \xE2\x80\xA8"},
      {"ill-formed bytes replaced", "a\xFF b\xE2\x80", "a\xEF\xBF\xBD b\xEF\xBF\xBD"},
  };
  for (const TextRow& row : rows) EXPECT_EQ(escape_json(row.input), row.expected) << row.name;
}

TEST(XmlText, CdataStaysOnOneLineAndWellFormed) {
  const std::string r = kReplacement;
  // A section cannot contain its own end mark, so the text is split between the second bracket and
  // the greater-than sign. Line feeds and carriage returns leave the section as references. An
  // empty section is dropped between two references but stays at either end, and so does output
  // that merely looks like an empty one once its section is closed.
  const TextRow rows[] = {
      {"plain", "plain", "<![CDATA[plain]]>"},
      {"empty", "", "<![CDATA[]]>"},
      {"section end split", "a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
      {"processing instruction start", "<?xml", "<![CDATA[<]]><![CDATA[?xml]]>"},
      {"line feed", "a\nb", "<![CDATA[a]]>&#xA;<![CDATA[b]]>"},
      {"empty sections between line feeds removed", "a\n\nb",
       "<![CDATA[a]]>&#xA;&#xA;<![CDATA[b]]>"},
      {"trailing line feed", "out\n", "<![CDATA[out]]>&#xA;<![CDATA[]]>"},
      {"tab kept", "a\tb", "<![CDATA[a\tb]]>"},
      {"carriage return as a reference", "a\r\nb", "<![CDATA[a]]>&#xD;&#xA;<![CDATA[b]]>"},
      {"leading line feed", "\nb", "<![CDATA[]]>&#xA;<![CDATA[b]]>"},
      {"output that opens a section keeps it", "<![CDATA[\nx",
       "<![CDATA[<![CDATA[]]>&#xA;<![CDATA[x]]>"},
      {"invalid utf-8 replaced", "\xFF", "<![CDATA[" + r + "]]>"},
      {"forbidden controls replaced", "\x01\x1b[0m\x7f", "<![CDATA[" + r + r + "[0m\x7f]]>"},
      {"noncharacters U+FFFE and U+FFFF replaced", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD",
       "<![CDATA[" + r + r + r + "]]>"},
  };
  for (const TextRow& row : rows) EXPECT_EQ(xml_cdata(row.input), row.expected) << row.name;
}

TEST(XmlText, AttributeValues) {
  const std::string r = kReplacement;
  // Tab, line feed and carriage return become references because an XML parser turns the raw
  // characters into spaces when it reads an attribute.
  const TextRow rows[] = {
      {"reserved characters", "<a & \"b\" 'c'>", "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;"},
      {"white space kept as references", "a\tb\nc\rd", "a&#x9;b&#xA;c&#xD;d"},
      {"forbidden and invalid replaced", "\x02\xEF\xBF\xBF\xC0", r + r + r},
      {"printable ASCII as it is", " name_1(x)~", " name_1(x)~"},
      {"one reserved character after plain text", "plain_name&", "plain_name&amp;"},
      {"a control character after plain text", "plain_name\x1f", "plain_name" + r},
  };
  for (const TextRow& row : rows) {
    EXPECT_EQ(xml_attribute(row.input), row.expected) << row.name;
    // Appending must leave the text already there alone and add just what xml_attribute returns.
    std::string document = "a=\"";
    append_xml_attribute(document, row.input);
    EXPECT_EQ(document, "a=\"" + row.expected) << row.name;
  }
}

}  // namespace
}  // namespace vesk::runner::testing
