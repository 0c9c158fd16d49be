/*
 * Appends JSON strings and paths to the caller's buffer. Paths go through the plain string form
 * when they are valid UTF-8 and otherwise become an object with a readable and an exact member.
 */
#include "json_text.hpp"

#include "common/json_string.hpp"
#include "common/utf8.hpp"

namespace vesk::grammar_tool {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  json::append_string_body(out, text, json::LineSeparators::Escaped);
  out += '"';
}

void append_json_path(std::string& out, std::string_view bytes) {
  if (utf8::is_valid(bytes)) {
    append_json_string(out, bytes);
    return;
  }
  out += "{\"text\": ";
  append_json_string(out, bytes);
  out += ", \"hex\": \"";
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would be negative and shift to an index outside
    // the digits; unsigned, it gives "e9".
    const auto byte = static_cast<unsigned char>(c);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
  }
  out += "\"}";
}

}  // namespace vesk::grammar_tool
