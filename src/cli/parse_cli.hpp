// The parse entry of `vesk`'s command line: an argument vector in, a `Cli` record or a
// `ParseFailure` out.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

#include "cli/records.hpp"

namespace vesk::cli {

using ParseOutcome = std::variant<Cli, ParseFailure>;

// Item 0 of `args` is the program name; it is not matched, and its last path component is the
// name that usage and help texts show. Every later item is one word. Keeps no state between
// calls and may run on any number of threads at once.
ParseOutcome parse_cli(std::span<const std::string_view> args);

inline ParseOutcome parse_cli(std::initializer_list<std::string_view> args) {
  return parse_cli(std::span<const std::string_view>(args.begin(), args.size()));
}

}  // namespace vesk::cli
