#include "common/utf8.hpp"

#include <cstdint>

namespace vesk::utf8 {

namespace {

// A lead byte: how many continuation bytes follow it and the range allowed for the first one;
// the narrowed ranges exclude overlong forms, surrogates and code points beyond U+10FFFF.
struct LeadByte {
  int continuation_count = -1;  // -1: never valid as a lead byte
  std::uint8_t first_low = 0x80;
  std::uint8_t first_high = 0xBF;
  char32_t payload_mask = 0;
};

LeadByte classify_lead(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF, 0x1F};
  if (lead == 0xE0) return {2, 0xA0, 0xBF, 0x0F};
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return {2, 0x80, 0xBF, 0x0F};
  if (lead == 0xED) return {2, 0x80, 0x9F, 0x0F};
  if (lead == 0xF0) return {3, 0x90, 0xBF, 0x07};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF, 0x07};
  if (lead == 0xF4) return {3, 0x80, 0x8F, 0x07};
  return {};
}

// `bytes` with each invalid piece replaced by U+FFFD; `invalid_length` says how many bytes of an
// invalid decoding one replacement stands for.
template <class InvalidLength>
std::string replace_invalid(std::string_view bytes, InvalidLength invalid_length) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const Utf8Char c = decode(bytes);
    const std::size_t length = c.valid ? c.length : invalid_length(c);
    if (c.valid) {
      text.append(bytes.substr(0, length));
    } else {
      text += kReplacementCharacter;
    }
    bytes.remove_prefix(length);
  }
  return text;
}

}  // namespace

Utf8Char decode(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes.front());
  if (lead < 0x80) return {true, lead, 1};
  const LeadByte shape = classify_lead(lead);
  char32_t code_point = lead & shape.payload_mask;
  std::size_t next = 1;
  int taken = 0;
  while (taken < shape.continuation_count && next < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[next]);
    const std::uint8_t low = taken == 0 ? shape.first_low : 0x80;
    const std::uint8_t high = taken == 0 ? shape.first_high : 0xBF;
    if (byte < low || byte > high) break;
    code_point = (code_point << 6) | (byte & 0x3F);
    ++next;
    ++taken;
  }
  const bool valid = shape.continuation_count >= 0 && taken == shape.continuation_count;
  return {valid, valid ? code_point : 0, next};
}

bool is_valid(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char c = decode(text);
    if (!c.valid) return false;
    text.remove_prefix(c.length);
  }
  return true;
}

std::size_t announced_length(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0 && byte < 0xF8) return 4;
  if (byte >= 0xE0) return byte < 0xF0 ? 3 : 1;
  if (byte >= 0xC0) return 2;
  return 1;
}

std::string replace_each_invalid_byte(std::string_view bytes) {
  return replace_invalid(bytes, [](const Utf8Char&) { return std::size_t{1}; });
}

std::string replace_each_ill_formed_sequence(std::string_view bytes) {
  return replace_invalid(bytes, [](const Utf8Char& c) { return c.length; });
}

}  // namespace vesk::utf8
