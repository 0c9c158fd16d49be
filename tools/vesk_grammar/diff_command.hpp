// `vesk-grammar diff OLD.json [NEW.json] [--format F] [--accept FILE]`: reads the models and
// the accept list, compares, searches the witnesses and writes the report in the asked format.
#pragma once

#include "cli/engine/matcher.hpp"
#include "tool_output.hpp"

namespace vesk::grammar_tool {

// The report with status 0, or 1 with a breaking difference that is not accepted; an error line
// with status 2 for a format, a model or an accept list that is not valid.
Output compare_grammars(const cli::engine::MatchedLevel& diff);

}  // namespace vesk::grammar_tool
