// Conversions of single words: unsigned numbers, UTF-8 checks, and the names derived from an
// argument's identifier.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::cli::engine {

enum class NumberError : std::uint8_t { Empty, InvalidDigit, TooLarge };

// Decimal digits with an optional leading "+", at most `max`. Returns the error, or nothing and
// stores the value in `out`.
std::optional<NumberError> parse_unsigned(std::string_view text, std::uint64_t max,
                                          std::uint64_t& out);

std::string_view describe(NumberError error);

// The word as it may stand in a message: byte sequences that are not UTF-8 become U+FFFD, and
// control characters are escaped ("\u{1b}") so that the message sends none to a terminal.
std::string displayable(std::string_view word);

// Whether the word is read as an option or a flag: it begins with "-" and is not "-" alone.
bool is_dash_word(std::string_view word);

// Whether `name` (what follows "--") is the long name of the argument `id`: the identifier with
// every "_" written as "-".
bool is_long_name_of(std::string_view id, std::string_view name);

std::string long_name(std::string_view id);

// The pieces joined into one new string (message building without temporaries).
std::string concat(std::initializer_list<std::string_view> pieces);

std::string value_name(std::string_view id);

}  // namespace vesk::cli::engine
