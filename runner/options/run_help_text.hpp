// The runner's help text: usage line, option rows and the explanation that follows them.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner {

// `program` is item 0 of the argument vector, or "..." when the vector is empty.
std::string run_help_text(std::string_view program);

}  // namespace vesk::runner
