#include "runner/report/report_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "common/json_string.hpp"

namespace vesk::runner {

namespace {

double as_seconds(std::chrono::nanoseconds time) {
  // Whole seconds and the fraction apart, so that long runs keep their nanoseconds.
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(time);
  const auto fraction = time - whole;
  return static_cast<double>(whole.count()) + static_cast<double>(fraction.count()) / 1e9;
}

std::string format_fixed(std::chrono::nanoseconds time, const char* layout) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, layout, as_seconds(time));
  if (length < 0) return {};
  return std::string(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

}  // namespace

std::string format_case_time(std::chrono::nanoseconds time) {
  return format_fixed(time, "%.3fs");
}

std::string format_run_time(std::chrono::nanoseconds time) {
  return format_fixed(time, "%.2fs");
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
