/*
 * Converts between 16-bit units and bytes, one character at a time. A lone surrogate survives the
 * round trip: to_bytes encodes its value like any other three-byte code point, and from_bytes
 * looks for that form once strict decoding has refused the bytes. Only what fails both tests is
 * replaced.
 */
#include "common/wide_text.hpp"

#include <cstddef>

#include "common/utf8.hpp"

namespace vesk::wide_text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void append_utf8(std::string& out, char32_t code_point) {
  const auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3F));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

void append_utf16(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out += static_cast<char16_t>(code_point);
    return;
  }
  // Leaves 20 bits, ten for each surrogate: U+1F600 gives the offset 0xF600, hence 0xD83D and
  // 0xDE00.
  const char32_t offset = code_point - 0x10000;
  out += static_cast<char16_t>(0xD800 + (offset >> 10));
  out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
}

// The surrogate whose three bytes begin `bytes`, or 0 when they are not such bytes.
char32_t lone_surrogate_at(std::string_view bytes) {
  if (bytes.size() < 3) return 0;
  const auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (at(0) != 0xED || at(1) < 0xA0 || at(1) > 0xBF || (at(2) & 0xC0) != 0x80) return 0;
  // ED A0 80 gives 0xD000 | 0x800 | 0 = 0xD800. The result is at least that, so 0 is free to mean
  // "none".
  return 0xD000 | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
}

}  // namespace

std::string to_bytes(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // counts as lone.
    if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      append_utf8(out, unit);  // a lone surrogate gets the three bytes of its value
    }
  }
  return out;
}

std::u16string from_bytes(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const utf8::Utf8Char next = utf8::decode(bytes);
    if (next.valid) {
      append_utf16(out, next.code_point);
      bytes.remove_prefix(next.length);
    } else if (const char32_t surrogate = lone_surrogate_at(bytes)) {
      out += static_cast<char16_t>(surrogate);
      bytes.remove_prefix(3);
    } else {
      out += static_cast<char16_t>(kReplacement);
      // One byte is dropped, not next.length, so the truncated sequence E2 82 becomes two
      // replacements.
      bytes.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace vesk::wide_text
