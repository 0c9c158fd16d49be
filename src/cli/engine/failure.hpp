// How a parse of a command line ends without a record: the failure kinds, each with its name and
// whether it is informational beside it, and the failure value itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace vesk::cli::engine {

enum class FailureKind : std::uint8_t {
  UnknownSubcommand,
  UnexpectedArgument,
  MissingValue,
  BadValue,
  SurplusValue,
  Conflict,
  MissingRequired,
  SubcommandMissing,
  HelpRequested,
  HelpWhenEmpty,
  VersionRequested,
};

struct FailureKindRow {
  FailureKind kind;
  std::string_view name;  // the enumerator's name exactly as declared
  bool informational;     // help or version: a text to show, not a fault in the words
};

// One row per kind, in the order of the enumerators.
inline constexpr FailureKindRow kFailureKinds[] = {
    {FailureKind::UnknownSubcommand, "UnknownSubcommand", false},
    {FailureKind::UnexpectedArgument, "UnexpectedArgument", false},
    {FailureKind::MissingValue, "MissingValue", false},
    {FailureKind::BadValue, "BadValue", false},
    {FailureKind::SurplusValue, "SurplusValue", false},
    {FailureKind::Conflict, "Conflict", false},
    {FailureKind::MissingRequired, "MissingRequired", false},
    {FailureKind::SubcommandMissing, "SubcommandMissing", false},
    {FailureKind::HelpRequested, "HelpRequested", true},
    {FailureKind::HelpWhenEmpty, "HelpWhenEmpty", true},
    {FailureKind::VersionRequested, "VersionRequested", true},
};

constexpr bool rows_follow_the_enumerators() {
  for (std::size_t i = 0; i < std::size(kFailureKinds); ++i) {
    if (static_cast<std::size_t>(kFailureKinds[i].kind) != i) return false;
  }
  return std::size(kFailureKinds) == static_cast<std::size_t>(FailureKind::VersionRequested) + 1;
}
static_assert(rows_follow_the_enumerators(), "one row per failure kind, in enumerator order");

// The enumerator's name exactly as declared, e.g. "MissingRequired".
constexpr std::string_view to_string(FailureKind kind) {
  return kFailureKinds[static_cast<std::size_t>(kind)].name;
}

// Whether the parse ended with a text to show (help, version) rather than a fault in the words.
constexpr bool is_informational(FailureKind kind) {
  return kFailureKinds[static_cast<std::size_t>(kind)].informational;
}

// The outcome of a parse that yields no record. For the informational kinds the message is the
// text to show.
struct ParseFailure {
  FailureKind kind;
  std::string message;
  bool operator==(const ParseFailure&) const = default;
};

}  // namespace vesk::cli::engine
