// The runner's help text: usage line, option rows and the explanation that follows them.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner {

// `program` is item 0 of the argument vector, or "..." when the vector is empty.
std::string run_help_text(std::string_view program);

// What follows the program's name in the usage line: "[OPTIONS] [FILTERS...]".
std::string_view run_usage_words();

// The explanation after the option rows: paragraphs separated by an empty line; the lines of the
// "Test Attributes:" table are indented.
std::string_view run_help_explanation();

}  // namespace vesk::runner
