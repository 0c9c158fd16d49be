// Reads the unsigned decimal numbers of command lines and environment variables: the values of
// the grammar's number arguments and the runner's numeric options and variables.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

namespace vesk {

enum class NumberFault : std::uint8_t { Empty, InvalidDigit, TooLarge };

// Digits with an optional leading "+"; nothing else is accepted, not even white space. A value
// above `max` is too large. A text with a non-digit is reported as such even when its digits
// alone would be too large.
std::variant<std::uint64_t, NumberFault> parse_decimal_u64(
    std::string_view text, std::uint64_t max = std::numeric_limits<std::uint64_t>::max());

// The reason that messages quote for a fault, e.g. "invalid digit found in string".
std::string_view number_fault_reason(NumberFault fault);

}  // namespace vesk
