// Writing the tool's whole output, so that a closed or full standard output is a reported error
// with exit status 1 instead of a signal or a silent loss.
#pragma once

#include <cstdio>
#include <string_view>

namespace vesk::grammar_tool {

// Writes `text` to `stream` and flushes it. On failure prints one line on standard error, naming
// `program` and the system's reason, and returns false.
bool write_whole(std::FILE* stream, std::string_view text, std::string_view program);

// A vanished reader makes writes fail with EPIPE instead of ending the process.
void ignore_broken_pipes();

}  // namespace vesk::grammar_tool
