#include "runner/report/report_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/json_string.hpp"

namespace vesk::runner {

namespace {

double as_seconds(std::chrono::nanoseconds time) {
  // Whole seconds and the fraction apart, so that long runs keep their nanoseconds.
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(time);
  const auto fraction = time - whole;
  return static_cast<double>(whole.count()) + static_cast<double>(fraction.count()) / 1e9;
}

// `seconds` (zero or more, below 2^52) to `places` decimals (1 to 3), rounded to the nearest as
// printf rounds: from the double's exact binary value, a tie to even. Below 2^52 the double is
// mant * 2^-shift with a 53-bit mant and a shift of at least 1, so mant * 10^places fits 64 bits
// and the rounding is exact. Absent outside that range. Printed without printf: its
// floating-point code and the deep stack it takes would be touched for the first time at the
// end of nearly every run, where each first touch of a page costs a fault.
std::optional<std::string> fixed_by_integers(double seconds, int places) {
  constexpr double kLimit = 4503599627370496.0;  // 2^52
  if (!(seconds >= 0 && seconds < kLimit) || places < 1 || places > 3) return std::nullopt;
  std::uint64_t scale = 1;
  for (int at = 0; at < places; ++at) scale *= 10;
  int exponent = 0;
  const double fraction = std::frexp(seconds, &exponent);  // seconds = fraction * 2^exponent
  const auto mant = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  const std::uint64_t scaled = mant * scale;
  std::uint64_t rounded = 0;  // with a shift of 64 or more, scaled / 2^shift is below 1/2
  if (shift < 64) {
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t rest = scaled & ((half << 1) - 1);
    rounded = scaled >> shift;
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  }
  const std::string digits = std::to_string(rounded % scale);
  std::string text = std::to_string(rounded / scale);
  text += '.';
  text.append(static_cast<std::size_t>(places) - digits.size(), '0');
  text += digits;
  return text;
}

std::string format_fixed(std::chrono::nanoseconds time, int places) {
  const double seconds = as_seconds(time);
  if (std::optional<std::string> text = fixed_by_integers(seconds, places)) return *text + "s";
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*fs", places, seconds);
  if (length < 0) return {};
  return std::string(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

}  // namespace

DecimalDigits::DecimalDigits(std::uint64_t value) {
  const auto [end, error] = std::to_chars(digits_, digits_ + sizeof digits_, value);
  length_ = error == std::errc{} ? static_cast<std::size_t>(end - digits_) : 0;
}

std::string format_case_time(std::chrono::nanoseconds time) {
  return format_fixed(time, 3);
}

std::string format_run_time(std::chrono::nanoseconds time) {
  return format_fixed(time, 2);
}

std::string format_decimal_seconds(std::chrono::nanoseconds time) {
  char buffer[128];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, as_seconds(time), std::chars_format::fixed);
  if (error != std::errc{}) return "0";
  return std::string(buffer, end);
}

std::string escape_json(std::string_view text) {
  std::string escaped;
  json::append_string_body(escaped, text, json::LineSeparators::AsThemselves);
  return escaped;
}

}  // namespace vesk::runner
