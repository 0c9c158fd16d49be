// Unsigned decimal numbers, as the grammar and the runner read them.
#include "common/decimal_number.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

// The variant lets one comparison cover both results: a row expects either the value or the fault.
// Rows that leave out max use the whole 64-bit range.
struct NumberRow {
  const char* name;
  std::string text;
  std::variant<std::uint64_t, NumberFault> expected;
  std::uint64_t max = UINT64_MAX;
};

void PrintTo(const NumberRow& row, std::ostream* out) {
  *out << row.name;
}

class ParseDecimal : public testing::TestWithParam<NumberRow> {};

TEST_P(ParseDecimal, GivesTheValueOrTheFault) {
  EXPECT_EQ(parse_decimal_u64(GetParam().text, GetParam().max), GetParam().expected);
}

// One leading plus is allowed, but it needs a digit after it. The bound is inclusive: with
// UINT32_MAX, 4294967295 is a value and 4294967296 is TooLarge. A bound can also be passed by the
// first digit, as 7 is with a bound of 5. In overlong_with_letter the number is already too large
// before the x, yet the fault is InvalidDigit, so parsing must not stop at the overflow.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseDecimal,
    testing::Values(
        NumberRow{"zero", "0", std::uint64_t{0}}, NumberRow{"plain", "42", std::uint64_t{42}},
        NumberRow{"leading_plus", "+4", std::uint64_t{4}},
        NumberRow{"leading_zeros", "007", std::uint64_t{7}},
        NumberRow{"largest", "18446744073709551615", UINT64_MAX},
        NumberRow{"one_past_largest", "18446744073709551616", NumberFault::TooLarge},
        NumberRow{"far_too_large", "99999999999999999999999", NumberFault::TooLarge},
        NumberRow{"empty", "", NumberFault::Empty},
        NumberRow{"plus_alone", "+", NumberFault::InvalidDigit},
        NumberRow{"two_plus", "++1", NumberFault::InvalidDigit},
        NumberRow{"minus", "-1", NumberFault::InvalidDigit},
        NumberRow{"letter", "x", NumberFault::InvalidDigit},
        NumberRow{"space", " 1", NumberFault::InvalidDigit},
        NumberRow{"trailing_letter", "12a", NumberFault::InvalidDigit},
        NumberRow{"overlong_with_letter", "99999999999999999999x", NumberFault::InvalidDigit},
        NumberRow{"largest_below_a_bound", "4294967295", std::uint64_t{4294967295}, UINT32_MAX},
        NumberRow{"one_past_a_bound", "4294967296", NumberFault::TooLarge, UINT32_MAX},
        NumberRow{"bound_below_one_digit", "7", NumberFault::TooLarge, 5},
        NumberRow{"zero_bound", "0", std::uint64_t{0}, 0}),
    [](const testing::TestParamInfo<NumberRow>& info) { return std::string(info.param.name); });

// Compared word for word, so a change of wording fails here. Empty text has its own reason,
// whereas a lone plus counts as an invalid digit.
TEST(NumberFaultReason, QuotesTheFixedTexts) {
  EXPECT_EQ(number_fault_reason(NumberFault::Empty), "cannot parse integer from empty string");
  EXPECT_EQ(number_fault_reason(NumberFault::InvalidDigit), "invalid digit found in string");
  EXPECT_EQ(number_fault_reason(NumberFault::TooLarge), "number too large to fit in target type");
}

}  // namespace
}  // namespace vesk
