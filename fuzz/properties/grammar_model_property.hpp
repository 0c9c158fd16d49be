// The properties of the grammar model's reader and of the comparison on any bytes.
#pragma once

#include <optional>
#include <string_view>

#include "violation.hpp"

namespace vesk::fuzz {

// The input is read as a grammar model. A refusal is one line of printable text. A model that is
// read is written again, and that document reads back to itself; the model compared with itself
// has no difference; it parses its probe lines, and compared with vesk's built-in grammar both
// ways (with a small witness search), nothing crashes.
std::optional<Violation> check_grammar_model(std::string_view input);

}  // namespace vesk::fuzz
