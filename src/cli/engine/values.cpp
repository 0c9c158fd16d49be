/*
 * Derives the names users type and read from argument identifiers, and tells option-like words
 * from plain values.
 */
#include "cli/engine/values.hpp"

#include <cctype>

namespace vesk::cli::engine {

bool is_dash_word(std::string_view word) {
  // The size test comes first, so front() is never called on an empty word. `-5` counts as a dash
  // word too.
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

std::string value_name(std::string_view id) {
  std::string name(id);
  // toupper is undefined for a negative char, hence the cast to unsigned char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace vesk::cli::engine
