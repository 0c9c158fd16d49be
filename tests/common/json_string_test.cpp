// The one JSON string escaper: its escapes under both choices for the line separators, and a
// reader from outside the project that reads every result back as the repaired text.
#include "common/json_string.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/utf8.hpp"

namespace vesk::json {
namespace {

struct EscapeRow {
  const char* name;
  std::string text;
  std::string as_themselves;  // the body with U+2028 and U+2029 as themselves
  std::string escaped;        // the body with them as escapes
};

const EscapeRow kRows[] = {
    {"quote_and_backslash", "say \"hi\" \\ there", "say \\\"hi\\\" \\\\ there",
     "say \\\"hi\\\" \\\\ there"},
    {"named_controls", "\b\t\n\f\r", "\\b\\t\\n\\f\\r", "\\b\\t\\n\\f\\r"},
    {"other_controls_and_delete", std::string("\0\x01\x1b\x1f\x7f", 5),
     "\\u0000\\u0001\\u001b\\u001f\\u007f", "\\u0000\\u0001\\u001b\\u001f\\u007f"},
    {"line_and_paragraph_separators", "a\u2028b\u2029c", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
    {"other_characters_unchanged", "/ < > & \u00e9 \u2014 \U0001F600 \u0085",
     "/ < > & \u00e9 \u2014 \U0001F600 \u0085", "/ < > & \u00e9 \u2014 \U0001F600 \u0085"},
    // One U+FFFD for each maximal ill-formed sequence: a stray byte, a truncated character, a
    // surrogate's encoding and an overlong form.
    {"ill_formed_sequences", "a\xff\xfe b\xe2\x80 c\xed\xa0\x80 d\xc0\xaf",
     "a\uFFFD\uFFFD b\uFFFD c\uFFFD\uFFFD\uFFFD d\uFFFD\uFFFD",
     "a\uFFFD\uFFFD b\uFFFD c\uFFFD\uFFFD\uFFFD d\uFFFD\uFFFD"},
    {"empty", "", "", ""},
};

std::string body_of(std::string_view text, LineSeparators separators) {
  std::string body = "kept ";
  append_string_body(body, text, separators);
  return body.substr(5);
}

TEST(JsonString, EscapesAsItsPolicySays) {
  for (const EscapeRow& row : kRows) {
    EXPECT_EQ(body_of(row.text, LineSeparators::AsThemselves), row.as_themselves) << row.name;
    EXPECT_EQ(body_of(row.text, LineSeparators::Escaped), row.escaped) << row.name;
  }
}

TEST(JsonString, AnotherReaderReadsBackTheRepairedText) {
  for (const EscapeRow& row : kRows) {
    for (const LineSeparators separators :
         {LineSeparators::AsThemselves, LineSeparators::Escaped}) {
      const std::string document = "\"" + body_of(row.text, separators) + "\"";
      ASSERT_TRUE(nlohmann::json::accept(document)) << row.name << ": " << document;
      EXPECT_EQ(nlohmann::json::parse(document).get<std::string>(),
                utf8::replace_each_ill_formed_sequence(row.text))
          << row.name;
    }
  }
}

}  // namespace
}  // namespace vesk::json
