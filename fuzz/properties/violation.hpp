// What a property check reports when an input breaks one of the properties it guards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::fuzz {

struct Violation {
  // A short stable name of the broken property ("run_options.error_has_line_break"), so that a
  // known fault can be told apart from a new one.
  std::string kind;
  // What was seen, with enough of the input to reproduce it by hand.
  std::string detail;
};

// One fuzz target's whole check: runs the code under test on `input` and returns the first
// broken property, or nothing. A crash or an out-of-bounds read is left to the sanitizers.
using PropertyCheck = std::optional<Violation> (*)(std::string_view input);

// `text` with every byte outside printable ASCII written as \xNN, for violation details.
std::string printable(std::string_view text);

}  // namespace vesk::fuzz
