/*
 * Lets is_informational alone decide between the two exit statuses.
 */
#include "parse_outcome.hpp"

namespace vesk::grammar_tool {

int exit_status_of(cli::ParseFailureKind kind) {
  return cli::is_informational(kind) ? 0 : 2;
}

}  // namespace vesk::grammar_tool
