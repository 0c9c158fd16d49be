// How a parse of vesk's words ends the process, shared by every form that shows a parse.
#pragma once

#include "vesk/grammar/records.hpp"

namespace vesk::grammar_tool {

// 0 for a record and for help or version (what was asked for, not failures of the command line);
// 2 for every other failure.
int exit_status_of(cli::ParseFailureKind kind);

}  // namespace vesk::grammar_tool
