/*
 * Runs a case by parsing its arguments once and handing the outcome, with the declared line, to
 * the row's checks.
 */
#include "cli_parse/parse_case.hpp"

namespace vesk::conformance {

void check_outcome(const ParseCase& parse_case, const cli::ParseOutcome& outcome) {
  CaseChecks checks(outcome, parse_case.line);
  parse_case.checks(checks);
}

void run_parse_case(const ParseCase& parse_case) {
  check_outcome(parse_case, cli::parse_cli(parse_case.arguments.items()));
}

}  // namespace vesk::conformance
