/*
 * Quotes, flattens and names the pieces of a grammar that go into generated shell scripts.
 */
#include "shell_words.hpp"

namespace vesk::grammar_tool {

std::string posix_single_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside these quotes, so the string is closed, an escaped ' added
      // and a new string opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string fish_single_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  out += '\'';
  return out;
}

std::string_view value_kind(ValueType type) {
  switch (type) {
    case ValueType::Flag:
      return "flag";
    case ValueType::Path:
      return "path";
    case ValueType::U64:
    case ValueType::U32:
      return "number";
    case ValueType::Text:
      break;
  }
  return "text";
}

std::string option_words(const OptionEntry& option) {
  std::string words;
  if (option.short_name != 0) words += {'-', option.short_name, ' '};
  words += "--";
  words += option.long_name;
  return words;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again; `from` must not be empty, or the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string one_line(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are kept; as a signed char they would be negative
    // and fail the 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\t' || c == '\r') {
      out += ' ';
    } else if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    }
  }
  return out;
}

}  // namespace vesk::grammar_tool
