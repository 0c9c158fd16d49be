// Strict UTF-8 decoding, shared by the grammar, the text form and the runner: no overlong forms,
// no surrogates, nothing above U+10FFFF, no truncated sequences; and the repairs built on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::utf8 {

// U+FFFD, the character that stands for bytes that are no text, wherever they are repaired.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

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

// The length of the character that the byte `lead` announces, without looking further: 2, 3 or 4
// for the lead bytes of multi-byte characters, 1 for every other byte, so that any text splits
// into pieces that each hold at most one character.
std::size_t announced_length(char lead);

// The two ways of making bytes valid UTF-8 text. Valid characters are kept as they are.
//
// One U+FFFD for each byte that begins no valid character: every stray byte stays visible as one
// replacement, as in a message that echoes a command-line word.
std::string replace_each_invalid_byte(std::string_view bytes);
// One U+FFFD for each maximal ill-formed subsequence (the longest prefix that could have begun a
// character, at least one byte), the usual practice for text shown to a reader, as captured
// output in reports.
std::string replace_each_ill_formed_sequence(std::string_view bytes);

}  // namespace vesk::utf8
