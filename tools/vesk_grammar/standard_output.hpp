// Writing the tool's whole output, so that a closed or full standard output is a reported error
// with exit status 1 instead of a signal or a silent loss; and memory that runs out, told the same
// way.
#pragma once

#include <cstdio>
#include <string_view>

namespace vesk::grammar_tool {

// Writes `text` to `stream` and flushes it. On failure prints one line on standard error, naming
// `program` and the system's reason, and returns false.
bool write_whole(std::FILE* stream, std::string_view text, std::string_view program);

// Tells standard error that memory ran out, allocating nothing, and returns exit status 1.
int out_of_memory(std::string_view program);

}  // namespace vesk::grammar_tool
