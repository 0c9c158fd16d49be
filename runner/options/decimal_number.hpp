// Reads the unsigned decimal numbers that the runner takes from its options and variables.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace vesk::runner {

enum class NumberFault : std::uint8_t { Empty, InvalidDigit, TooLarge };

// Digits with an optional leading "+"; nothing else is accepted, not even white space. A text
// with a non-digit is reported as such even when its digits alone would overflow.
std::variant<std::uint64_t, NumberFault> parse_decimal_u64(std::string_view text);

// The reason that the option messages quote for a fault.
std::string_view number_fault_reason(NumberFault fault);

}  // namespace vesk::runner
