#include "runner/report/report_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace vesk::runner {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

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

// How many continuation bytes follow `lead`, and the range allowed for the first of them; the
// narrowed ranges exclude overlong forms, surrogates and code points beyond U+10FFFF.
struct LeadByte {
  int continuation_count = -1;  // -1: never valid as a lead byte
  std::uint8_t first_low = 0x80;
  std::uint8_t first_high = 0xBF;
};

LeadByte classify_lead(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return {2, 0x80, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {};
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

std::string repair_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80) {
      text += static_cast<char>(lead);
      ++at;
      continue;
    }
    const LeadByte shape = classify_lead(lead);
    std::size_t next = at + 1;
    int taken = 0;
    while (taken < shape.continuation_count && next < bytes.size()) {
      const auto byte = static_cast<std::uint8_t>(bytes[next]);
      const std::uint8_t low = taken == 0 ? shape.first_low : 0x80;
      const std::uint8_t high = taken == 0 ? shape.first_high : 0xBF;
      if (byte < low || byte > high) break;
      ++next;
      ++taken;
    }
    if (shape.continuation_count >= 0 && taken == shape.continuation_count) {
      text.append(bytes.substr(at, next - at));
    } else {
      text += kReplacementCharacter;
    }
    at = next;
  }
  return text;
}

std::string escape_json(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '"':
        escaped += "\\\"";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      case '\b':
        escaped += "\\b";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\f':
        escaped += "\\f";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default: {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) {
          escaped += "\\u00";
          escaped += kHexDigits[byte >> 4];
          escaped += kHexDigits[byte & 0xF];
        } else {
          escaped += c;
        }
      }
    }
  }
  return escaped;
}

}  // namespace vesk::runner
