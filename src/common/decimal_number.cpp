/*
 * Checks the characters before computing anything, so that a non-digit outranks an overflow, then
 * builds the value digit by digit against the limit.
 */
#include "common/decimal_number.hpp"

namespace vesk {

std::variant<std::uint64_t, NumberFault> parse_decimal_u64(std::string_view text,
                                                           std::uint64_t max) {
  if (text.empty()) return NumberFault::Empty;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  // A lone "+" is a digit fault, not an empty text.
  if (digits.empty()) return NumberFault::InvalidDigit;
  for (char c : digits) {
    if (c < '0' || c > '9') return NumberFault::InvalidDigit;
  }
  std::uint64_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so nothing wraps: with max 4294967295 and value 429496729, digit
    // 6 allows only 429496728 and fails, while digit 5 passes.
    if (digit > max || value > (max - digit) / 10) return NumberFault::TooLarge;
    value = value * 10 + digit;
  }
  return value;
}

std::string_view number_fault_reason(NumberFault fault) {
  switch (fault) {
    case NumberFault::Empty:
      return "cannot parse integer from empty string";
    case NumberFault::InvalidDigit:
      return "invalid digit found in string";
    case NumberFault::TooLarge:
      return "number too large to fit in target type";
  }
  return "invalid digit found in string";
}

}  // namespace vesk
