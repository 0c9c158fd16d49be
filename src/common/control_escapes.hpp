// Words of a command line or of the environment, as an error message may show them.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// `word` with its control characters escaped, so that a message showing it stays one line and
// sends no control sequence to a terminal: line feed, carriage return and tab as "\n", "\r" and
// "\t", every other byte below 0x20, DEL and the C1 controls U+0080 to U+009F (encoded in UTF-8)
// as "\u{..}" with the code point (lower-case hexadecimal, no leading zeros). Every other byte is
// kept as it is.
std::string escape_controls(std::string_view word);

// Bytes that need not be UTF-8 (a path, say) as a message shows them: each byte that begins no
// valid character as U+FFFD, then the control characters escaped as above.
std::string displayable_bytes(std::string_view bytes);

}  // namespace vesk
