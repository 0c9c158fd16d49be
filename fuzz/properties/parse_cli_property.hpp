// The properties of `vesk`'s parse entry on any argument vector.
#pragma once

#include <optional>
#include <string_view>

#include "violation.hpp"

namespace vesk::fuzz {

// The input's NUL-separated pieces are the words after "vesk". The parse must not crash, must
// give the same outcome when repeated, and a record's text form must be one line of valid UTF-8.
std::optional<Violation> check_parse_cli(std::string_view input);

}  // namespace vesk::fuzz
