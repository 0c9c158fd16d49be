// The properties of the terminfo reader and the capability expander on any bytes.
#pragma once

#include <optional>
#include <string_view>

#include "violation.hpp"

namespace vesk::fuzz {

// The whole input is read as a compiled terminal description; when it is one, its palette is
// built and its capabilities looked up. Independently, the input's first NUL-separated piece is
// expanded as a capability string with the later pieces as parameters (a piece of decimal digits
// with an optional '-' is a number, any other a text). Nothing may crash or read out of bounds,
// and a capability without '%' expands to itself.
std::optional<Violation> check_terminfo(std::string_view input);

}  // namespace vesk::fuzz
