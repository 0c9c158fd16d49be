// The date a manual page shows: SOURCE_DATE_EPOCH when the build sets it (so that a package
// rebuilds byte for byte), otherwise the day it is generated, both as YYYY-MM-DD in UTC.
#pragma once

#include <ctime>
#include <string>

namespace vesk::grammar_tool {

// `source_date_epoch` is the variable's value, or null when it is not set; a value that is not
// a count of seconds is ignored.
std::string page_date(const char* source_date_epoch, std::time_t now);

}  // namespace vesk::grammar_tool
