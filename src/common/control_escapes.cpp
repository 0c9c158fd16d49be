#include "common/control_escapes.hpp"

namespace vesk {

std::string escape_controls(std::string_view word) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(word.size());
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      text += "\\u{";
      if (byte >= 0x10) text += kHex[byte >> 4];
      text += kHex[byte & 0xf];
      text += '}';
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace vesk
