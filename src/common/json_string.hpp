// JSON strings: the one escaper of every JSON text that the executables write.
//
// The policy, whatever the bytes given, so that the result is always a valid JSON string body:
// - the double quote and the backslash get a backslash; backspace, tab, line feed, form feed and
//   carriage return become \b, \t, \n, \f and \r; every other character from U+0000 to U+001F,
//   and U+007F, becomes \u and four lower-case hexadecimal digits ("\u001b");
// - each maximal ill-formed subsequence of bytes becomes one U+FFFD, as in
//   utf8::replace_each_ill_formed_sequence, so that the result is UTF-8 whatever was given;
// - U+2028 and U+2029 are valid in a JSON string, but end a line for JavaScript before ES2019 and
//   for readers that split lines on every Unicode line end: each writer says whether they stay
//   themselves or become \u2028 and \u2029 (see LineSeparators);
// - every other character is written as itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::json {

enum class LineSeparators : std::uint8_t {
  // As themselves: the runner's json events, whose every character but the escapes above is
  // fixed to be written unchanged, each event a line of its own that ends with a line feed.
  AsThemselves,
  // As escapes: vesk-grammar's documents, read by tools that may split lines on them.
  Escaped,
};

// Appends the body of the JSON string for `text` (without the double quotes) to `out`.
void append_string_body(std::string& out, std::string_view text, LineSeparators separators);

}  // namespace vesk::json
