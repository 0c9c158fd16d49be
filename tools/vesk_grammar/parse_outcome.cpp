#include "parse_outcome.hpp"

namespace vesk::grammar_tool {

bool is_informational(cli::ParseFailureKind kind) {
  return kind == cli::ParseFailureKind::HelpRequested ||
         kind == cli::ParseFailureKind::HelpWhenEmpty ||
         kind == cli::ParseFailureKind::VersionRequested;
}

int exit_status_of(cli::ParseFailureKind kind) {
  return is_informational(kind) ? 0 : 2;
}

}  // namespace vesk::grammar_tool
