/*
 * Maps each failure kind to fixed text through one switch; the views point at string literals, so
 * nothing is allocated and the result stays valid for the whole run.
 */
#include "cli/records.hpp"

namespace vesk::cli {

std::string_view to_string(ParseFailureKind kind) {
  switch (kind) {
    case ParseFailureKind::UnknownSubcommand:
      return "UnknownSubcommand";
    case ParseFailureKind::UnexpectedArgument:
      return "UnexpectedArgument";
    case ParseFailureKind::MissingValue:
      return "MissingValue";
    case ParseFailureKind::BadValue:
      return "BadValue";
    case ParseFailureKind::SurplusValue:
      return "SurplusValue";
    case ParseFailureKind::Conflict:
      return "Conflict";
    case ParseFailureKind::MissingRequired:
      return "MissingRequired";
    case ParseFailureKind::SubcommandMissing:
      return "SubcommandMissing";
    case ParseFailureKind::HelpRequested:
      return "HelpRequested";
    case ParseFailureKind::HelpWhenEmpty:
      return "HelpWhenEmpty";
    case ParseFailureKind::VersionRequested:
      return "VersionRequested";
  }
  // Reached when the value matches no enumerator, for example after a cast from an integer. With
  // no `default` label, compilers can warn when a new enumerator has no case.
  return "UnknownKind";
}

}  // namespace vesk::cli
