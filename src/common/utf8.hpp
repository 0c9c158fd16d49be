// Strict UTF-8 decoding, shared by the grammar, the text form and the runner: no overlong forms,
// no surrogates, nothing above U+10FFFF, no truncated sequences.
#pragma once

#include <cstddef>
#include <string_view>

namespace vesk::utf8 {

struct Utf8Char {
  bool valid = false;
  char32_t code_point = 0;  // meaningful only when valid
  // The character's length; when not valid, the length of the longest prefix that could have
  // begun a character (at least 1), so that a caller may replace it as one unit.
  std::size_t length = 1;
};

// The character at the start of `bytes`, which must not be empty.
Utf8Char decode(std::string_view bytes);

bool is_valid(std::string_view text);

}  // namespace vesk::utf8
