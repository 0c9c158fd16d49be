// How a parse of vesk's command line ends without a record: the failure kinds, each with its name
// and whether it is informational (help, version), and the failure value itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::cli {

enum class ParseFailureKind : std::uint8_t {
  UnknownSubcommand,
  UnexpectedArgument,
  MissingValue,
  BadValue,
  SurplusValue,
  Conflict,
  MissingRequired,
  SubcommandMissing,
  HelpRequested,     // informational: the message is the help text
  HelpWhenEmpty,     // informational: the message is the help text of a command given no words
  VersionRequested,  // informational: the message is the version text
};

namespace detail {

struct FailureKindRow {
  ParseFailureKind kind;
  std::string_view name;  // the enumerator's name exactly as declared
  bool informational;     // help or version: a text to show, not a fault in the words
};

// One row per kind, in the order of the enumerators.
inline constexpr FailureKindRow kFailureKinds[] = {
    {ParseFailureKind::UnknownSubcommand, "UnknownSubcommand", false},
    {ParseFailureKind::UnexpectedArgument, "UnexpectedArgument", false},
    {ParseFailureKind::MissingValue, "MissingValue", false},
    {ParseFailureKind::BadValue, "BadValue", false},
    {ParseFailureKind::SurplusValue, "SurplusValue", false},
    {ParseFailureKind::Conflict, "Conflict", false},
    {ParseFailureKind::MissingRequired, "MissingRequired", false},
    {ParseFailureKind::SubcommandMissing, "SubcommandMissing", false},
    {ParseFailureKind::HelpRequested, "HelpRequested", true},
    {ParseFailureKind::HelpWhenEmpty, "HelpWhenEmpty", true},
    {ParseFailureKind::VersionRequested, "VersionRequested", true},
};

constexpr bool rows_follow_the_enumerators() {
  for (std::size_t i = 0; i < std::size(kFailureKinds); ++i) {
    if (static_cast<std::size_t>(kFailureKinds[i].kind) != i) return false;
  }
  return std::size(kFailureKinds) ==
         static_cast<std::size_t>(ParseFailureKind::VersionRequested) + 1;
}
static_assert(rows_follow_the_enumerators(), "one row per failure kind, in enumerator order");

}  // namespace detail

// The enumerator's name exactly as declared, e.g. "MissingRequired"; for a value that is no
// enumerator (a cast from a number), the empty text.
constexpr std::string_view to_string(ParseFailureKind kind) {
  const auto row = static_cast<std::size_t>(kind);
  return row < std::size(detail::kFailureKinds) ? detail::kFailureKinds[row].name
                                                : std::string_view();
}

// Whether the parse ended with a text to show (help, version) rather than a fault in the words;
// false for a value that is no enumerator.
constexpr bool is_informational(ParseFailureKind kind) {
  const auto row = static_cast<std::size_t>(kind);
  return row < std::size(detail::kFailureKinds) && detail::kFailureKinds[row].informational;
}

// The outcome of a parse that yields no record. For the informational kinds the message is the
// text to show; otherwise it is the error message, usage included. Neither ends with a line
// break: the caller that shows it ends the line.
struct ParseFailure {
  ParseFailureKind kind;
  std::string message;
  bool operator==(const ParseFailure&) const = default;
};

}  // namespace vesk::cli
#pragma GCC visibility pop
