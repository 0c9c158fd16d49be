// Texts shared by the report formats: times, captured output as text, json strings.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::runner {

// A number's decimal digits, held in the value itself so that writing a count takes no memory.
class DecimalDigits {
 public:
  explicit DecimalDigits(std::uint64_t value);
  std::string_view view() const { return {digits_, length_}; }

 private:
  char digits_[20];  // 2^64 - 1 has 20
  std::size_t length_;
};

// A case's execution time: seconds with three decimals and "s" ("0.005s").
std::string format_case_time(std::chrono::nanoseconds time);
// The whole run's time: seconds with two decimals and "s" ("0.02s").
std::string format_run_time(std::chrono::nanoseconds time);
// Seconds in the shortest decimal form that reads back as the same double, never with an
// exponent, whole numbers without a decimal point ("0.0012345", "2", "0"); for json and junit.
std::string format_decimal_seconds(std::chrono::nanoseconds time);

// The words of the pretty, json and log file outcomes of a case that ran past its time limit
// under `--ensure-time` ("FAILED (time limit exceeded)").
inline constexpr std::string_view kTimeLimitExceeded = "time limit exceeded";

// The text as the body of a json string (without the surrounding quotes), by the escaping of
// common/json_string.hpp, U+2028 and U+2029 written as themselves.
std::string escape_json(std::string_view text);

}  // namespace vesk::runner
