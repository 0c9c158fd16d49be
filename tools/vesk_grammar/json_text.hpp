// JSON values for texts and paths.
#pragma once

#include <string>
#include <string_view>

namespace vesk::grammar_tool {

// A JSON string, escaped as common/json_string.hpp says, with U+2028 and U+2029 as escapes.
void append_json_string(std::string& out, std::string_view text);

// A path: a JSON string when its bytes are UTF-8. Otherwise no string can hold it exactly, and it
// is written as {"text": the path with U+FFFD for each stray byte, "hex": every byte of the path
// as two lower-case hexadecimal digits}, so that a reader can show it and still recover it.
void append_json_path(std::string& out, std::string_view bytes);

}  // namespace vesk::grammar_tool
