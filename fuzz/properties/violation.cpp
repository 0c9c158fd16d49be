/*
 * Turns bytes into visible ASCII, escaping the backslash too, as \x5c, so that an escape in the
 * result cannot be confused with the same characters in the input.
 */
#include "violation.hpp"

namespace vesk::fuzz {

std::string printable(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  }
  return out;
}

}  // namespace vesk::fuzz
