#include "common/json_string.hpp"

#include "common/printable_bytes.hpp"
#include "common/utf8.hpp"

namespace vesk::json {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

void append_unicode_escape(std::string& out, char32_t code_point) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code_point >> shift) & 0xF];
}

// The escape of an ASCII character, or nothing when it stands as itself.
std::string_view short_escape(char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      return {};
  }
}

// The bytes of printable ASCII that need no escape.
constexpr auto kStandsAsItself = printable_ascii_except("\"\\");

bool stands_as_itself(char c) {
  return kStandsAsItself[static_cast<unsigned char>(c)];
}

}  // namespace

void append_string_body(std::string& out, std::string_view text, LineSeparators separators) {
  out.reserve(out.size() + text.size());
  while (!text.empty()) {
    // A run of bytes that stand as themselves, nearly every byte of every text, goes in whole.
    std::size_t run = 0;
    while (run < text.size() && stands_as_itself(text[run])) ++run;
    out.append(text.data(), run);
    text.remove_prefix(run);
    if (text.empty()) break;
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      // Other ASCII is judged without decoding.
      if (const std::string_view escape = short_escape(text.front()); !escape.empty()) {
        out += escape;
      } else if (byte < 0x20 || byte == 0x7F) {
        append_unicode_escape(out, byte);
      } else {
        out += text.front();
      }
      text.remove_prefix(1);
      continue;
    }
    const utf8::Utf8Char step = utf8::decode(text);
    if (!step.valid) {
      out += utf8::kReplacementCharacter;
    } else if (separators == LineSeparators::Escaped &&
               (step.code_point == 0x2028 || step.code_point == 0x2029)) {
      append_unicode_escape(out, step.code_point);
    } else {
      out += text.substr(0, step.length);
    }
    text.remove_prefix(step.length);
  }
}

}  // namespace vesk::json
