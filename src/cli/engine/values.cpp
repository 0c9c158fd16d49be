#include "cli/engine/values.hpp"

#include <cctype>

namespace vesk::cli::engine {

std::optional<NumberError> parse_unsigned(std::string_view text, std::uint64_t max,
                                          std::uint64_t& out) {
  if (text.empty()) return NumberError::Empty;
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return NumberError::InvalidDigit;
  std::uint64_t value = 0;
  bool too_large = false;
  for (char c : text) {
    if (c < '0' || c > '9') return NumberError::InvalidDigit;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) too_large = true;
    if (!too_large) value = value * 10 + digit;
  }
  if (too_large) return NumberError::TooLarge;
  out = value;
  return std::nullopt;
}

std::string_view describe(NumberError error) {
  switch (error) {
    case NumberError::Empty:
      return "cannot parse integer from empty string";
    case NumberError::InvalidDigit:
      return "invalid digit found in string";
    case NumberError::TooLarge:
      return "number too large to fit in target type";
  }
  return "invalid number";
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t utf8_sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continuation = [&](std::size_t i) {
    return i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = utf8_sequence_length(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string displayable(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  while (!word.empty()) {
    const std::size_t length = utf8_sequence_length(word);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      word.remove_prefix(1);
    } else {
      out.append(word.substr(0, length));
      word.remove_prefix(length);
    }
  }
  return out;
}

bool is_long_name_of(std::string_view id, std::string_view name) {
  if (id.size() != name.size()) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char expected = id[i] == '_' ? '-' : id[i];
    if (name[i] != expected) return false;
  }
  return true;
}

std::string long_name(std::string_view id) {
  std::string name(id);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  return name;
}

std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string out;
  out.reserve(size);
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

std::string value_name(std::string_view id) {
  std::string name(id);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace vesk::cli::engine
