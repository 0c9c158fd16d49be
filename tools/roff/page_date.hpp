// The date a manual page shows: SOURCE_DATE_EPOCH when the build sets it (so that a package
// rebuilds byte for byte), otherwise the day it is generated, both as YYYY-MM-DD in UTC.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace vesk::roff {

// The last second that YYYY-MM-DD can show: 9999-12-31T23:59:59Z.
inline constexpr long long kLastDateSecond = 253402300799;

// `source_date_epoch` is the variable's value, or null when it is not set; set to the empty text
// it counts as not set, and the page shows the day of `now`. Any other value must be plain
// decimal digits naming a second from 1970-01-01 to 9999-12-31 (UTC); a value that is not is
// refused (absent), never replaced by today: a build that asks for a fixed date and silently gets
// another one is not reproducible.
std::optional<std::string> page_date(const char* source_date_epoch, std::time_t now);

// The one-line complaint (without line feed) about a refused SOURCE_DATE_EPOCH value, with its
// control characters escaped.
std::string page_date_refusal(const char* source_date_epoch);

}  // namespace vesk::roff
