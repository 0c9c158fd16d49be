// vesk's command line for any C++ program: an argument vector in, a `Cli` record or a
// `ParseFailure` out, and the single-line text form of a command.
//
//   const vesk::cli::ParseOutcome outcome = vesk::cli::parse_cli(words);
//   if (const auto* failure = std::get_if<vesk::cli::ParseFailure>(&outcome)) {
//     // is_informational(failure->kind): help or version; failure->message is the text to show
//   } else {
//     const vesk::cli::Cli& cli = std::get<vesk::cli::Cli>(outcome);  // cli.command: Commands
//   }
//
// Everything under vesk/grammar/detail/ is internal and may change without notice.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "vesk/grammar/parse_failure.hpp"
#include "vesk/grammar/records.hpp"

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::cli {

using ParseOutcome = std::variant<Cli, ParseFailure>;

// Item 0 of `args` is the program name; it is not matched, and its last path component is the
// name that usage and help texts show. Every later item is one word. Keeps no state between
// calls and may run on any number of threads at once. Never throws but std::bad_alloc.
ParseOutcome parse_cli(std::span<const std::string_view> args);

inline ParseOutcome parse_cli(std::initializer_list<std::string_view> args) {
  return parse_cli(std::span<const std::string_view>(args.begin(), args.size()));
}

// The single-line text form of a command, as failure messages show it:
// `Live { command: Start { id: "waffle", period: Some(600) } }`.
std::string text_form(const Commands& command);
std::string text_form(const LiveCommands& command);

}  // namespace vesk::cli
#pragma GCC visibility pop
