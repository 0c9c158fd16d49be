// A strict JSON reader that only says whether a text is valid, and if not, where it goes wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::fuzz {

// Nothing when `text` is exactly one JSON value (RFC 8259: UTF-8, no control characters inside
// strings, only the defined escapes, numbers without leading zeros), with optional white space
// around it; otherwise a description of the first fault and its byte offset.
std::optional<std::string> json_error(std::string_view text);

}  // namespace vesk::fuzz
