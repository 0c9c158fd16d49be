// The JSON form of a parse of vesk's words: one document on one line.
//   a record:  {"command": ["live", "start"], "fields": {"id": "waffle", "period": "600"}}
//   a failure: {"kind": "UnknownSubcommand", "message": "..."}
// The fields are those of the chosen record, under their identifiers, in declaration order:
// texts and paths as strings (see json_text.hpp for a path that is not UTF-8), absent values as
// null, flags as booleans, lists as arrays of strings, unsigned numbers as decimal strings so that
// no reader rounds them. A field that holds a nested command continues the command path.
#pragma once

#include <string>

#include "vesk/grammar.hpp"

namespace vesk::grammar_tool {

std::string json_form(const cli::ParseOutcome& outcome);

}  // namespace vesk::grammar_tool
