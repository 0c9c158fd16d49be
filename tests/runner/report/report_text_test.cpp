// Times and escaping used by the formats (the repair of invalid UTF-8 is tested with it, in
// tests/common).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "report_fixture.hpp"
#include "runner/report/report_text.hpp"
#include "runner/report/xml_text.hpp"

namespace vesk::runner::testing {
namespace {

using std::chrono::nanoseconds;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct TimeRow {
  const char* name;
  nanoseconds time;
  const char* case_time;
  const char* run_time;
  const char* decimal;
};

TEST(ReportText, TimeFormats) {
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

struct TextRow {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(ReportText, JsonEscapes) {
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
  const TextRow rows[] = {
      {"reserved characters", "<a & \"b\" 'c'>", "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;"},
      {"white space kept as references", "a\tb\nc\rd", "a&#x9;b&#xA;c&#xD;d"},
      {"forbidden and invalid replaced", "\x02\xEF\xBF\xBF\xC0", r + r + r},
  };
  for (const TextRow& row : rows) EXPECT_EQ(xml_attribute(row.input), row.expected) << row.name;
}

}  // namespace
}  // namespace vesk::runner::testing
