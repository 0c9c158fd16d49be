/*
 * Picks the second that dates a manual page, from the given text or else the clock, and formats
 * its UTC day. The text is parsed and capped first; the range check in page_date then covers both
 * sources. On an absent result the caller gets the reason from page_date_refusal, given the same
 * text.
 */
#include "roff/page_date.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/control_escapes.hpp"

namespace vesk::roff {

namespace {

// The first second that YYYY-MM-DD can show: 1000-01-01T00:00:00Z.
constexpr long long kFirstDateSecond = -30610224000;

std::optional<std::time_t> seconds_of(std::string_view value) {
  // from_chars would accept a leading minus sign; the digit check refuses it.
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  long long seconds = 0;
  const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // A count too large for long long sets error, and the cap is tested before the cast to time_t.
  if (error != std::errc{} || stop != value.data() + value.size() || seconds > kLastDateSecond) {
    return std::nullopt;
  }
  return static_cast<std::time_t>(seconds);
}

}  // namespace

std::optional<std::string> page_date(const char* source_date_epoch, std::time_t now) {
  std::time_t when = now;
  if (source_date_epoch != nullptr && *source_date_epoch != '\0') {
    const std::optional<std::time_t> seconds = seconds_of(source_date_epoch);
    if (!seconds) return std::nullopt;
    when = *seconds;
  }
  // YYYY-MM-DD has four digits for the year: 1000-01-01 to 9999-12-31.
  if (when < kFirstDateSecond || when > kLastDateSecond) return std::nullopt;
  using namespace std::chrono;
  // floor rounds to the earlier day, so second -1 falls on 1969-12-31, where truncation would give
  // 1970-01-01.
  const year_month_day date{floor<days>(sys_seconds{seconds{when}})};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  // The range check leaves a year of four digits, so the text is exactly 10 characters long.
  return std::string(text, 10);
}

std::string page_date_refusal(const char* source_date_epoch) {
  if (source_date_epoch == nullptr || *source_date_epoch == '\0') {
    return "the system clock's time is not a date from 1970-01-01 to 9999-12-31";
  }
  return "SOURCE_DATE_EPOCH \"" + escape_controls(source_date_epoch) +
         "\" is not a date: it must be the decimal count of seconds from 1970-01-01 to "
         "9999-12-31T23:59:59 (" +
         std::to_string(kLastDateSecond) + ")";
}

}  // namespace vesk::roff
