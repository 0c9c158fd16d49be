// Words of a command line or of the environment, as an error message may show them.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// `word` with its control characters escaped, so that a message showing it stays one line and
// sends no control sequence to a terminal: line feed, carriage return and tab as "\n", "\r" and
// "\t", every other byte below 0x20 and DEL as "\u{..}" (lower-case hexadecimal, no leading
// zeros). Every other byte is kept as it is.
std::string escape_controls(std::string_view word);

}  // namespace vesk
