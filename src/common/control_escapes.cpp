/*
 * Walks a word byte by byte and turns control characters into visible escapes; bytes that need not
 * be UTF-8 are repaired before that, so both functions share one escaping pass.
 */
#include "common/control_escapes.hpp"

#include "common/utf8.hpp"

namespace vesk {

namespace {

void append_escaped(std::string& text, unsigned code) {
  static constexpr char kHex[] = "0123456789abcdef";
  text += "\\u{";
  if (code >= 0x10) text += kHex[code >> 4];
  text += kHex[code & 0xf];
  text += '}';
}

bool is_c1_second_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 && byte <= 0x9f;
}

}  // namespace

std::string escape_controls(std::string_view word) {
  std::string text;
  text.reserve(word.size());
  for (std::size_t at = 0; at < word.size(); ++at) {
    const char c = word[at];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      append_escaped(text, byte);
    } else if (byte == 0xc2 && at + 1 < word.size() && is_c1_second_byte(word[at + 1])) {
      // U+0080 to U+009F, whose second byte is the code point: U+009B alone starts a control
      // sequence on many terminals.
      append_escaped(text, static_cast<unsigned char>(word[++at]));
    } else {
      // A 0xc2 that ends the word or precedes a byte outside 0x80 to 0x9f also lands here and is
      // kept.
      text += c;
    }
  }
  return text;
}

std::string displayable_bytes(std::string_view bytes) {
  return escape_controls(utf8::replace_each_invalid_byte(bytes));
}

}  // namespace vesk
