#include "cli/engine/values.hpp"

#include <cctype>

#include "common/control_escapes.hpp"
#include "common/utf8.hpp"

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

std::string displayable(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  while (!word.empty()) {
    const utf8::Utf8Char c = utf8::decode(word);
    if (c.valid) {
      out.append(word.substr(0, c.length));
      word.remove_prefix(c.length);
    } else {
      out += "\xEF\xBF\xBD";  // one replacement character per stray byte
      word.remove_prefix(1);
    }
  }
  return escape_controls(out);
}

bool is_dash_word(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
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
