/*
 * Picks a Unix time, the environment's value before the clock, and formats it as a UTC day.
 */
#include "page_date.hpp"

#include <charconv>
#include <cstring>

namespace vesk::grammar_tool {

std::string page_date(const char* source_date_epoch, std::time_t now) {
  std::time_t when = now;
  if (source_date_epoch != nullptr) {
    long long seconds = 0;
    const char* end = source_date_epoch + std::strlen(source_date_epoch);
    const auto [stop, error] = std::from_chars(source_date_epoch, end, seconds);
    // The whole text has to be the number: "12x" leaves stop short of end, so `now` stands, while
    // "86400" gives 1970-01-02.
    if (error == std::errc{} && stop == end && stop != source_date_epoch && seconds >= 0) {
      when = static_cast<std::time_t>(seconds);
    }
  }
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[16];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return std::string(text, length);
}

}  // namespace vesk::grammar_tool
